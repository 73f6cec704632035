#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace petal {

class Journal;
class Log;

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

// A host with no methods: each call writes one debug line naming it and returns false.
class LoggingHost : public Host {
public:
    // Without a log, lines go to the current engine's log.
    explicit LoggingHost(Log* log = nullptr) : log_(log) {}
    bool callStatic(std::string_view method, std::string_view signature,
                    const std::vector<std::string>& stringArgs) override;
    std::string_view name() const override { return "desktop"; }

private:
    Log* log_;
};

// What the engine hands out as its host: records a `host` journal event for every call, then
// passes it on to the platform's host.
class JournallingHost : public Host {
public:
    JournallingHost(std::unique_ptr<Host> inner, Journal& journal)
        : inner_(std::move(inner)), journal_(journal) {}
    bool callStatic(std::string_view method, std::string_view signature,
                    const std::vector<std::string>& stringArgs) override;
    std::string_view name() const override { return inner_->name(); }
    Host& inner() { return *inner_; }

private:
    std::unique_ptr<Host> inner_;
    Journal& journal_;
};

}  // namespace petal
