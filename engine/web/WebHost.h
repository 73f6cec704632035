#pragma once
// The browser's answers to the game's host calls: a shared picture or one saved to the gallery
// becomes a download; every other call is logged and skipped, as on the desktop.
#include <string>

#include "engine/core/Host.h"

namespace petal {

class WebHost : public Host {
public:
    // `writableDir`: where the game writes the picture it shares.
    explicit WebHost(std::string writableDir) : writableDir_(std::move(writableDir)) {}
    bool callStatic(std::string_view method, std::string_view signature,
                    const std::vector<std::string>& stringArgs) override;
    std::string_view name() const override { return "web"; }

private:
    std::string writableDir_;
    LoggingHost others_;
};

}  // namespace petal
