#include "engine/platform/HeadlessSession.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/platform/SilentTimedAudio.h"
#include "engine/platform/StopSignals.h"
#include "engine/scene/Node.h"

namespace petal {

namespace {

// A fresh directory in TMPDIR, or in /tmp when TMPDIR cannot take one (said in *note); "" with
// why in *note when neither can.
std::string makeTempDir(std::string* note) {
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    std::string pattern = base + "/petal-session-XXXXXX";
    if (::mkdtemp(pattern.data())) return pattern;
    const std::string first =
        "cannot make a temporary directory in " + base + " (" + std::strerror(errno) + ")";
    if (base != "/tmp") {
        pattern = "/tmp/petal-session-XXXXXX";
        if (::mkdtemp(pattern.data())) {
            *note = first + "; using /tmp";
            return pattern;
        }
        *note = first + ", nor in /tmp (" + std::strerror(errno) + ")";
        return {};
    }
    *note = first;
    return {};
}

EngineConfig configFrom(SessionOptions& o, const std::string& writableDir) {
    EngineConfig c;
    c.assetDirs = o.assetDirs;
#ifdef PETAL_DEFAULT_ASSET_DIR
    if (c.assetDirs.empty()) c.assetDirs.push_back(PETAL_DEFAULT_ASSET_DIR);
#endif
    c.writableDir = writableDir;
    c.seed = o.seed;
    c.windowSize = o.windowSize;
    c.renderer = std::move(o.renderer);
    c.audio = o.audio ? std::move(o.audio) : std::make_unique<SilentTimedAudio>();
    c.host = std::move(o.host);
    c.logToStderr = o.logToStderr;
    c.debugToStderr = o.debugToStderr;
    return c;
}

}  // namespace

HeadlessSession::HeadlessSession(SessionOptions options) {
    writableDir_ = options.writableDir;
    std::string note;
    if (writableDir_.empty()) {
        writableDir_ = makeTempDir(&note);
        ownsWritableDir_ = !writableDir_.empty();
        if (writableDir_.empty()) {
            // Never the engine's per-user default: the session stands in the temporary directory
            // it could not write (its saves fail) and says why it cannot play.
            startError_ = note;
            std::error_code ec;
            writableDir_ = std::filesystem::temp_directory_path(ec).string();
            if (ec || writableDir_.empty()) writableDir_ = "/tmp";
        }
    }
    engine_ = std::make_unique<Engine>(configFrom(options, writableDir_));
    writableDir_ = engine_->files().writableDir();
    if (!note.empty() && startError_.empty()) engine_->log().write("headless", note);
}

HeadlessSession::~HeadlessSession() {
    engine_->setApplication(nullptr);
    app_.reset();
    engine_.reset();
    if (ownsWritableDir_) {
        std::error_code ec;
        std::filesystem::remove_all(writableDir_, ec);
    }
}

bool HeadlessSession::startApp(std::unique_ptr<Application> app) {
    app_ = std::move(app);
    if (!app_) return false;
    engine_->setApplication(app_.get());
    return app_->launch();
}

void HeadlessSession::startScene(std::unique_ptr<Scene> scene) {
    engine_->director().runWithScene(std::move(scene));
}

void HeadlessSession::wait(double seconds) {
    // Whole frames, at least as long as asked: wait(1.0) is 60 frames, wait(0.01) one.
    // Compared as a double first: a count past int's range is not converted (that is undefined).
    const double n = std::ceil(seconds / kStep - 1e-6);
    if (!(n > 0)) return;
    frames(n >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                        : static_cast<int>(n));
}

void HeadlessSession::frames(int n) {
    for (int i = 0; i < n && !ended() && !StopSignals::received(); ++i) engine_->frame(kStep);
}

void HeadlessSession::tap(float x, float y) {
    press(x, y);
    release();
}

void HeadlessSession::press(float x, float y) {
    lastTouch_ = {x, y};
    engine_->queueTouchBegan(lastTouch_);
    frames(1);
}

void HeadlessSession::move(float x, float y) {
    lastTouch_ = {x, y};
    engine_->queueTouchMoved(lastTouch_);
    frames(1);
}

void HeadlessSession::release() {
    engine_->queueTouchEnded(lastTouch_);
    frames(1);
}

void HeadlessSession::back() {
    engine_->queueKey(KeyCode::Back, true);
    engine_->queueKey(KeyCode::Back, false);
    frames(1);
}

double HeadlessSession::clock() const { return engine_->clock(); }
Scene* HeadlessSession::runningScene() const { return engine_->director().runningScene(); }
std::vector<NodeInfo> HeadlessSession::dump() const { return dumpScene(runningScene()); }
const Journal& HeadlessSession::journal() const { return engine_->journal(); }

}  // namespace petal
