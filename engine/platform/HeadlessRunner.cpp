#include "engine/platform/HeadlessRunner.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/autoplay/AutoplayDriver.h"
#include "engine/autoplay/PixelsOnDemand.h"
#include "engine/core/Application.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/platform/JournalFile.h"
#include "engine/platform/StopSignals.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

namespace petal {

namespace {

constexpr size_t kMaxScriptBytes = size_t(64) << 20;  // a script of a million lines is still far below

bool parseNumber(const std::string& token, double& out) {
    char* end = nullptr;
    out = std::strtod(token.c_str(), &end);
    return !token.empty() && end == token.c_str() + token.size() && std::isfinite(out);
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

bool writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    return bool(out.flush());
}

}  // namespace

namespace {

// One line of a script: false with the problem in *error for a bad line; a blank or comment
// line gives a command-less true (found stays false).
bool parseScriptLine(const std::string& raw, int lineNo, ScriptCommand& c, bool& found, std::string* error) {
    found = false;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why + ": " + trim(raw);
        return false;
    };
    std::string line = trim(raw.substr(0, raw.find('#')));
    if (line.empty()) return true;
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    std::vector<std::string> rest;
    for (std::string w; words >> w;) rest.push_back(w);

    c = ScriptCommand();
    c.line = lineNo;
    if (verb == "wait") {
        if (rest.size() != 1 || !parseNumber(rest[0], c.seconds) || c.seconds < 0)
            return fail("wait takes one number of seconds, 0 or more");
        if (c.seconds > kMaxRunSeconds)
            return fail("wait is at most " + std::to_string(int(kMaxRunSeconds)) + " seconds");
    } else if (verb == "tap" || verb == "press" || verb == "move") {
        double x = 0, y = 0;
        if (rest.size() != 2 || !parseNumber(rest[0], x) || !parseNumber(rest[1], y))
            return fail(verb + " takes two numbers, X and Y");
        c.verb = verb == "tap"     ? ScriptCommand::Tap
                 : verb == "press" ? ScriptCommand::Press
                                   : ScriptCommand::Move;
        c.point = {static_cast<float>(x), static_cast<float>(y)};
        if (!std::isfinite(c.point.x) || !std::isfinite(c.point.y))
            return fail(verb + " takes X and Y a float can hold");
    } else if (verb == "release" || verb == "back") {
        if (!rest.empty()) return fail(verb + " takes no arguments");
        c.verb = verb == "release" ? ScriptCommand::Release : ScriptCommand::Back;
    } else if (verb == "dump" || verb == "shot") {
        c.file = trim(line.substr(verb.size()));
        if (c.file.empty()) return fail(verb + " needs a file name");
        c.verb = verb == "dump" ? ScriptCommand::Dump : ScriptCommand::Shot;
    } else {
        return fail("unknown command '" + verb + "'");
    }
    found = true;
    return true;
}

// A script file read a line at a time, so a run holds one command whatever the script's length.
class ScriptFile {
public:
    // False with why ("no such file", "is a directory", "too large: N bytes", ...).
    bool open(const std::string& path, std::string& why) {
        std::error_code ec;
        const std::filesystem::file_status st = std::filesystem::status(path, ec);
        if (!std::filesystem::exists(st)) {
            why = "no such file";
            return false;
        }
        if (std::filesystem::is_directory(st)) {
            why = "is a directory";
            return false;
        }
        if (!std::filesystem::is_regular_file(st)) {
            why = "not a regular file";
            return false;
        }
        const uintmax_t size = std::filesystem::file_size(path, ec);
        if (!ec && size > kMaxScriptBytes) {
            why = "too large: " + std::to_string(size) + " bytes";
            return false;
        }
        in_.open(path, std::ios::binary);
        if (!in_) {
            why = std::strerror(errno);
            return false;
        }
        return true;
    }
    // The next command: false at the end or on a bad line (then *error is set).
    bool next(ScriptCommand& c, std::string* error) {
        for (std::string raw; std::getline(in_, raw);) {
            bool found = false;
            if (!parseScriptLine(raw, ++lineNo_, c, found, error)) return false;
            if (found) return true;
        }
        return false;
    }

private:
    std::ifstream in_;
    int lineNo_ = 0;
};

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string* error) {
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string raw; std::getline(in, raw);) {
        ScriptCommand c;
        bool found = false;
        if (!parseScriptLine(raw, ++lineNo, c, found, error)) return false;
        if (found) out.push_back(std::move(c));
    }
    return true;
}

bool playInput(HeadlessSession& session, const ScriptCommand& c) {
    switch (c.verb) {
        case ScriptCommand::Wait:
            session.wait(c.seconds);
            return true;
        case ScriptCommand::Tap:
            session.tap(c.point.x, c.point.y);
            return true;
        case ScriptCommand::Press:
            session.press(c.point.x, c.point.y);
            return true;
        case ScriptCommand::Move:
            session.move(c.point.x, c.point.y);
            return true;
        case ScriptCommand::Release:
            session.release();
            return true;
        case ScriptCommand::Back:
            session.back();
            return true;
        default:
            return false;
    }
}

int runHeadless(const HeadlessArgs& args, const AppFactory& makeApp) {
    if (!(args.seconds >= 0 && args.seconds <= kMaxRunSeconds)) {
        std::fprintf(stderr, "seconds must be from 0 to %d, not %g\n", int(kMaxRunSeconds), args.seconds);
        return 2;
    }
    // The script is checked whole before anything starts, then read again as it plays.
    bool wantsPixels = false;
    if (!args.scriptFile.empty()) {
        ScriptFile check;
        std::string why, error;
        if (!check.open(args.scriptFile, why)) {
            std::fprintf(stderr, "cannot read script %s: %s\n", args.scriptFile.c_str(), why.c_str());
            return 1;
        }
        ScriptCommand c;
        while (check.next(c, &error))
            if (c.verb == ScriptCommand::Shot) wantsPixels = true;
        if (!error.empty()) {
            std::fprintf(stderr, "%s: %s\n", args.scriptFile.c_str(), error.c_str());
            return 2;
        }
    }

    JournalFile journalOut;
    if (!args.journalFile.empty() && !journalOut.open(args.journalFile)) {
        std::fprintf(stderr, "cannot write journal %s: %s\n", args.journalFile.c_str(),
                     journalOut.error().c_str());
        return 1;
    }

    SessionOptions options;
    options.assetDirs = args.assetDirs;
    options.writableDir = args.dataDir;
    options.seed = args.seed;
    options.windowSize = args.windowSize;
    options.logToStderr = args.logToStderr;
    options.debugToStderr = args.debugToStderr;
    // A drawing backend costs a GL context (tens of megabytes and a slower start), so it is made
    // only for scripts that take screenshots.
    const bool autoplay = bool(args.autoplayer);
    PixelsOnDemand* pictureGate = nullptr;
    if (autoplay && !args.autoplayShots.empty() && args.makeRenderer) {
        // The player keeps a few pictures; every other frame is left undrawn.
        if (std::unique_ptr<RenderBackend> inner = args.makeRenderer()) {
            auto gate = std::make_unique<PixelsOnDemand>(std::move(inner));
            pictureGate = gate.get();
            options.renderer = std::move(gate);
        }
    } else if (args.makeRenderer && wantsPixels) {
        options.renderer = args.makeRenderer();
    }
    HeadlessSession session(std::move(options));
    Engine& eng = session.engine();
    if (!session.startError().empty()) {
        std::fprintf(stderr, "%s\n", session.startError().c_str());
        return 1;
    }

    journalOut.follow(eng.journal(), false);
    for (const std::string& dir : eng.files().assetDirs()) eng.log().debug("files", "asset pack " + dir);
    // Nothing reads the entries back here: kept, they would grow with every line of the script.
    eng.journal().setKeepEntries(false);

    int status = 0;
    std::unique_ptr<Application> app = makeApp ? makeApp() : nullptr;
    if (!app) {
        std::fputs("no application to run\n", stderr);
        status = 1;
    } else if (!session.startApp(std::move(app))) {
        std::fputs("the application did not launch\n", stderr);
        status = 1;
    }

    if (status == 0 && autoplay) {
        AutoplayOptions play;
        play.seed = args.seed;
        play.shotsDir = args.autoplayShots;
        play.print = args.autoplayPrint;
        AutoplayDriver driver(eng, args.autoplayer(), std::move(play));
        while (!driver.finished() && !StopSignals::received()) {
            driver.beforeFrame();
            if (driver.finished()) break;
            if (pictureGate) pictureGate->drawNextFrame(driver.wantsPixels());
            eng.frame(HeadlessSession::kStep);
            driver.afterFrame();
        }
        status = driver.status();
    } else if (status == 0 && args.scriptFile.empty()) {
        session.wait(args.seconds);
    }
    ScriptFile script;
    if (status == 0 && !args.scriptFile.empty()) {
        std::string why;
        if (!script.open(args.scriptFile, why)) {
            std::fprintf(stderr, "cannot read script %s: %s\n", args.scriptFile.c_str(), why.c_str());
            status = 1;
        }
    }
    std::string scriptError;
    for (ScriptCommand c; status == 0 && !args.scriptFile.empty() && script.next(c, &scriptError);) {
        if (session.ended() || StopSignals::received()) break;
        if (playInput(session, c)) continue;
        switch (c.verb) {
            case ScriptCommand::Dump:
                if (!writeFile(c.file, dumpToJsonLines(session.dump()))) {
                    std::fprintf(stderr, "line %d: cannot write dump %s\n", c.line, c.file.c_str());
                    status = 1;
                }
                break;
            case ScriptCommand::Shot: {
                RenderBackend& renderer = eng.renderer();
                if (!renderer.drawsPixels()) {
                    eng.log().write("shot " + c.file + ": no drawing backend, no picture");
                    break;
                }
                std::string error;
                if (!encodePng(renderer.readFrame(), c.file, &error)) {
                    std::fprintf(stderr, "line %d: cannot write shot %s: %s\n", c.line, c.file.c_str(),
                                 error.c_str());
                    status = 1;
                }
                break;
            }
            default:
                break;
        }
    }

    if (!scriptError.empty()) {
        // The file changed under the run since it was checked.
        std::fprintf(stderr, "%s: %s\n", args.scriptFile.c_str(), scriptError.c_str());
        if (status == 0) status = 2;
    }
    if (!journalOut.finish(eng.journal())) {
        std::fprintf(stderr, "cannot write journal %s: %s\n", args.journalFile.c_str(),
                     journalOut.error().c_str());
        if (status == 0) status = 1;
    }
    if (StopSignals::received()) status = StopSignals::exitStatus();
    return status;
}

}  // namespace petal
