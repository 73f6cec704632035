#include "engine/core/Host.h"

#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace petal {

bool LoggingHost::callStatic(std::string_view method, std::string_view signature,
                             const std::vector<std::string>& stringArgs) {
    (void)stringArgs;
    Log* log = log_ ? log_ : (hasEngine() ? &engine().log() : nullptr);
    if (log)
        log->debug("host",
                   "no host method " + std::string(method) + std::string(signature) + " on the desktop");
    return false;
}

bool JournallingHost::callStatic(std::string_view method, std::string_view signature,
                                 const std::vector<std::string>& stringArgs) {
    // Recorded before forwarding, so this entry precedes any the inner host causes.
    journal_.record("host", {{"call", Journal::quote(method)}});
    return inner_->callStatic(method, signature, stringArgs);
}

}  // namespace petal
