#pragma once
// A scene-test fixture for the game: a fresh headless engine per test on the virtual clock,
// every game global back at its load value, the canvas as launch sets it (768 x 1024 portrait,
// isIphone5 on), a host and a sound device that record what they are asked, and finders for
// what the player would see and hear.
//
//   class MyLevelTest : public GameFixture {};
//   TEST_F(MyLevelTest, MenuButtonReturnsToTheLevelSelect) {
//       startLevel(SpaView::createScene());
//       wait(2.0);
//       tap(55, 1024 - 55 + 130);   // design points: the layer's squeeze is applied by the engine
//       ...
//   }
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/scene/Node.h"

namespace gametest {

// What the game asked of the host, in order.
struct HostCall {
    std::string method, signature;
    std::vector<std::string> args;
};

// What the game asked of the sound device, in order.
struct SoundEvent {
    enum Kind { Effect, StopEffect, StopAll, Music, MusicVolume, EffectsVolume } kind;
    std::string file;  // asset file name (Effect, Music)
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1, volume = 1;
};

// Everything the recording host and sound device saw; owned by the fixture.
struct Recording {
    std::vector<HostCall> hostCalls;
    std::vector<SoundEvent> sounds;
    bool hostHasMethods = true;  // false: every host method is missing
};

}  // namespace gametest

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Resets the game's globals to their load values (SetUp does this).
    static void resetGameGlobals();

    petal::HeadlessSession& session() { return *session_; }
    petal::Engine& engine() { return session_->engine(); }

    // Runs the scene (a level, a screen) as the first scene; or launches the whole game.
    void startLevel(std::unique_ptr<petal::Scene> scene);
    void startApp();

    // Input and time at design-canvas points; wait(1.0) is exactly 60 frames.
    void tap(float x, float y) { session_->tap(x, y); }
    void press(float x, float y) { session_->press(x, y); }
    void move(float x, float y) { session_->move(x, y); }
    void release() { session_->release(); }
    void back() { session_->back(); }
    void wait(double seconds) { session_->wait(seconds); }
    void frames(int n) { session_->frames(n); }
    // Taps the centre of the first visible node showing the image, wherever it now sits.
    void tapNode(const std::string& texture);

    // ---- what the player sees --------------------------------------------------------------
    petal::Scene* runningScene() const { return session_->runningScene(); }
    // The running scene's layer of class L (its first child), or null.
    template <class L>
    L* layer() const {
        petal::Scene* scene = runningScene();
        if (!scene || scene->children().empty()) return nullptr;
        return dynamic_cast<L*>(scene->children().front());
    }
    std::vector<petal::NodeInfo> dump() const { return session_->dump(); }
    std::vector<petal::NodeInfo> nodesWithTexture(const std::string& texture) const;
    std::optional<petal::NodeInfo> findTexture(const std::string& texture) const;
    // The type name of the running scene's layer ("MainScreen", "SpaView", ...).
    std::string screenName() const;

    // ---- what the player hears, and what the game logged or asked -----------------------------
    const std::vector<gametest::SoundEvent>& soundEvents() const { return recording_->sounds; }
    // Effect files started, in order.
    std::vector<std::string> effectsPlayed() const;
    size_t effectCount(const std::string& file) const;
    const std::vector<gametest::HostCall>& hostCalls() const { return recording_->hostCalls; }
    std::vector<std::string> hostMethods() const;
    size_t hostCallCount(const std::string& method) const;
    void setHostHasMethods(bool v) { recording_->hostHasMethods = v; }
    const std::vector<std::string>& logLines() const { return log_->lines(); }
    size_t logCount(const std::string& text) const { return log_->count(text); }
    bool logged(const std::string& text) const { return log_->contains(text); }
    std::vector<petal::JournalEntry> journalEvents(const std::string& type) const {
        return session_->journal().ofType(type);
    }
    // Forgets what was heard, asked and logged so far.
    void clearRecords();

    // The window the session starts with; a derived fixture may change it in its constructor.
    petal::Size window_{768, 1024};
    // The renderer the session draws with (null: no pixels); a derived fixture may set one in
    // its constructor, for instance to see what went into a render surface.
    std::unique_ptr<petal::RenderBackend> renderer_;

private:
    std::unique_ptr<gametest::Recording> recording_;
    std::unique_ptr<petal::HeadlessSession> session_;
    std::unique_ptr<petal::LogCapture> log_;
};
