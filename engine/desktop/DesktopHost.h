#pragma once
// What the desktop answers of the game's host calls. "openShare" copies the picture the game
// saved for sharing into the user's pictures directory and says where on screen for a while;
// "openURL" opens the "More apps" page, when one is set, in the web browser through the
// desktop's opener. Adverts and the rest have no desktop counterpart: a debug line each.
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Host.h"

namespace petal {

struct DesktopHostSetup {
    std::string shareImage;     // the file in the writable directory "openShare" shares; "" none
    std::string picturesDir;    // where shared pictures go (created if missing)
    std::string pictureName;    // first part of a saved picture's name ("roselune")
    std::string moreAppsUrl;    // an http(s) address, or "" when none is set
    std::string whereToSetUrl;  // how a player sets one, for the debug line when none is
    std::string noticeFont;     // font of the on-screen notice
    std::string home;           // shown as "~" in the notice
    std::vector<std::string> opener = {"xdg-open"};  // program and first arguments; the address is the last
};

class DesktopHost : public Host {
public:
    explicit DesktopHost(DesktopHostSetup setup) : setup_(std::move(setup)) {}
    ~DesktopHost() override;
    bool callStatic(std::string_view method, std::string_view signature,
                    const std::vector<std::string>& stringArgs) override;
    std::string_view name() const override { return "desktop"; }

    static constexpr double kNoticeSeconds = 4.0;

private:
    bool share();
    bool openMoreApps();
    void notice(const std::string& text);
    void reapOpeners();
    DesktopHostSetup setup_;
    std::vector<int> openers_;  // opener processes not yet waited for
};

// A saved picture's file name: the name, the local time to the second, and a count from the
// second picture of the same second on.
std::string sharedPictureName(const std::string& name, std::chrono::system_clock::time_point when, int count);

}  // namespace petal
