#include "engine/desktop/DesktopHost.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/desktop/Notice.h"
#include "engine/desktop/WebAddress.h"

extern char** environ;

namespace petal {

namespace fs = std::filesystem;

std::string sharedPictureName(const std::string& name, std::chrono::system_clock::time_point when,
                              int count) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    localtime_r(&secs, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &tm);
    return name + "-" + stamp + (count > 1 ? "-" + std::to_string(count) : std::string()) + ".png";
}

// An opener that is still running (some start the browser in the foreground) is not waited
// for: the game closes at once, and the system takes over the child.
DesktopHost::~DesktopHost() { reapOpeners(); }

bool DesktopHost::callStatic(std::string_view method, std::string_view signature,
                             const std::vector<std::string>& stringArgs) {
    (void)stringArgs;
    reapOpeners();
    if (method == "openShare" && !setup_.shareImage.empty()) return share();
    if (method == "openURL") return openMoreApps();
    engine().log().debug(
        "host", "no host method " + std::string(method) + std::string(signature) + " on the desktop");
    return false;
}

bool DesktopHost::share() {
    Engine& e = engine();
    const fs::path from = e.files().writableDir() + setup_.shareImage;
    std::error_code ec;
    if (setup_.picturesDir.empty()) {
        e.log().write("share", "cannot save the picture: no pictures directory (HOME is not set)");
        notice("The picture could not be saved");
        return true;
    }
    fs::create_directories(setup_.picturesDir, ec);
    const auto now = std::chrono::system_clock::now();
    fs::path to;
    for (int count = 1;; ++count) {
        to = fs::path(setup_.picturesDir) / sharedPictureName(setup_.pictureName, now, count);
        if (!fs::exists(to, ec)) break;
    }
    if (!fs::copy_file(from, to, fs::copy_options::none, ec)) {
        e.log().write("share", "cannot save the picture to " + to.string() + ": " + ec.message());
        notice("The picture could not be saved");
        return true;
    }
    e.log().write("share", "picture saved: " + to.string());
    std::string shown = to.string();
    if (!setup_.home.empty() && shown.starts_with(setup_.home + "/"))
        shown = "~" + shown.substr(setup_.home.size());
    notice("Picture saved: " + shown);
    return true;
}

bool DesktopHost::openMoreApps() {
    Log& log = engine().log();
    if (setup_.moreAppsUrl.empty()) {
        log.debug("host", "More apps: no page is set on the desktop (" + setup_.whereToSetUrl + ")");
        return false;
    }
    if (!isWebAddress(setup_.moreAppsUrl)) {  // checked where it was read; never passed on otherwise
        log.write("host", "More apps: not a web address: " + setup_.moreAppsUrl);
        return false;
    }
    // The address is one argument of its own, with no shell between, so nothing in it is run.
    std::vector<std::string> args = setup_.opener;
    args.push_back(setup_.moreAppsUrl);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The opener gets no descriptor of the game's beyond the standard three (the journal, the
    // display's socket, the sound device).
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int err = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        log.write("host", "cannot open " + setup_.moreAppsUrl + ": " + args[0] + ": " + std::strerror(err));
        return false;
    }
    openers_.push_back(pid);
    log.debug("host", "More apps: opening " + setup_.moreAppsUrl);
    return true;
}

void DesktopHost::notice(const std::string& text) {
    Engine& e = engine();
    e.director().showOverlay(makeNotice(text, setup_.noticeFont, e.director().designSize()), kNoticeSeconds);
}

void DesktopHost::reapOpeners() {
    std::erase_if(openers_, [](int pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace petal
