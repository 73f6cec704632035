#include "engine/platform/HeadlessRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string* error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why + ": " + trim(raw);
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        std::vector<std::string> rest;
        for (std::string w; words >> w;) rest.push_back(w);

        ScriptCommand c;
        c.verb = ScriptCommand::Wait;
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
        out.push_back(std::move(c));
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
    std::vector<ScriptCommand> script;
    if (!(args.seconds >= 0 && args.seconds <= kMaxRunSeconds)) {
        std::fprintf(stderr, "seconds must be from 0 to %d, not %g\n", int(kMaxRunSeconds), args.seconds);
        return 2;
    }
    if (!args.scriptFile.empty()) {
        std::string text, why;
        if (!FileUtils::readRegularFile(args.scriptFile, kMaxScriptBytes, text, why)) {
            std::fprintf(stderr, "cannot read script %s: %s\n", args.scriptFile.c_str(), why.c_str());
            return 1;
        }
        std::string error;
        if (!parseScript(text, script, &error)) {
            std::fprintf(stderr, "%s: %s\n", args.scriptFile.c_str(), error.c_str());
            return 2;
        }
    }

    JournalFile journalOut;
    if (!args.journalFile.empty() && !journalOut.open(args.journalFile)) {
        std::fprintf(stderr, "cannot write journal %s\n", args.journalFile.c_str());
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
    const bool wantsPixels = std::any_of(
        script.begin(), script.end(), [](const ScriptCommand& c) { return c.verb == ScriptCommand::Shot; });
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

    journalOut.follow(eng.journal(), false);
    for (const std::string& dir : eng.files().assetDirs()) eng.log().debug("files", "asset pack " + dir);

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
    for (const ScriptCommand& c : script) {
        if (status != 0 || session.ended() || StopSignals::received()) break;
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

    if (!journalOut.finish(eng.journal())) {
        std::fprintf(stderr, "cannot write journal %s\n", args.journalFile.c_str());
        status = 1;
    }
    if (StopSignals::received()) status = StopSignals::exitStatus();
    return status;
}

}  // namespace petal
