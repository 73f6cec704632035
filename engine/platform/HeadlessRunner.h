#pragma once
// `--headless`: runs the application on the virtual clock, driven by an input script, writing
// dumps, screenshots and a journal. Script commands, one a line ('#' starts a comment):
//   wait SECONDS | tap X Y | press X Y | move X Y | release | back | dump FILE | shot FILE
// X and Y are design-canvas points. With no script the runner plays `seconds` of game time;
// with an autoplayer, the player plays the story (see engine/autoplay).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/autoplay/Autoplay.h"
#include "engine/base/Geometry.h"
#include "engine/platform/AppInfo.h"

namespace petal {

class HeadlessSession;
class RenderBackend;

// The longest a run or one script wait may play: a day of game time, far beyond any story, and
// small enough that every frame count stays exact.
constexpr double kMaxRunSeconds = 24 * 3600.0;

struct HeadlessArgs {
    uint64_t seed = 0x5eed;
    std::string dataDir;  // writable directory; empty: a temporary one
    std::vector<std::string> assetDirs;
    std::string scriptFile;   // empty: no script
    std::string journalFile;  // empty: no journal
    double seconds = 0;       // game time to run when there is no script
    Size windowSize{768, 1024};
    bool logToStderr = false;
    bool debugToStderr = false;
    // Makes a pixel-drawing renderer for `shot` (the desktop library passes an offscreen one);
    // null or returning null: no pixels, and `shot` logs that it cannot draw.
    std::function<std::unique_ptr<RenderBackend>()> makeRenderer;
    // Autoplay instead of a script: the player, where its pictures go (empty: none), and where
    // its lines go (null: stdout).
    AutoplayerFactory autoplayer;
    std::string autoplayShots;
    std::function<void(const std::string&)> autoplayPrint;
};

// Returns the process exit status: 0 on success (including the application ending the main
// loop itself), 1 when a file cannot be read or written or the application fails to launch,
// 2 for a bad script line (reported on stderr with its line number) or seconds past
// kMaxRunSeconds, 3 when the autoplay got stuck (its last line says where and on what),
// 128 + the signal when SIGTERM, SIGINT or SIGHUP stopped the run.
int runHeadless(const HeadlessArgs& args, const AppFactory& makeApp);

// One parsed script command.
struct ScriptCommand {
    enum Verb { Wait, Tap, Press, Move, Release, Back, Dump, Shot } verb = Wait;
    double seconds = 0;
    Vec2 point;
    std::string file;
    int line = 0;
};
// Parses a script; on a bad line returns false with "line N: problem" in *error.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string* error);
// Plays one input verb (wait, tap, press, move, release, back) on the session; false for the
// verbs that are not input (dump, shot), which it leaves to the caller.
bool playInput(HeadlessSession& session, const ScriptCommand& c);

}  // namespace petal
