#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace petal {

// The embedding host (an activity on a phone, nothing on the desktop). Static methods are
// looked up by name and signature; a missing method is skipped.
class Host {
public:
    virtual ~Host() = default;
    // Calls a static host method that takes only string arguments (as many as the signature
    // says). Returns whether the method existed and was called.
    virtual bool callStatic(std::string_view method, std::string_view signature,
                            const std::vector<std::string>& stringArgs) = 0;
    virtual std::string_view name() const = 0;
};

// The desktop has no host methods: each call writes one log line naming it.
class LoggingHost : public Host {
public:
    bool callStatic(std::string_view method, std::string_view signature,
                    const std::vector<std::string>& stringArgs) override;
    std::string_view name() const override { return "desktop"; }
};

}  // namespace petal
