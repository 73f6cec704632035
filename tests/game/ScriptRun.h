#pragma once
// Plays a checked-in input script through the headless runner, as `roselune --headless
// --script FILE` would, with its dumps sent into a temporary directory, and keeps the journal.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/HeadlessRunner.h"
#include "game/app/GameApp.h"
#include "tests/support/TempDir.h"

struct ScriptRun {
    int status = -1;
    std::vector<std::string> journal;  // one JSON line per entry
    testsupport::TempDir dir;

    std::string dump(const std::string& name) const { return dir.read(name); }
    bool hasDump(const std::string& name) const { return std::ifstream(dir.file(name)).good(); }
    // Journal lines from the first one containing `from` on (none when absent).
    std::vector<std::string> after(const std::string& from) const {
        for (size_t i = 0; i < journal.size(); ++i)
            if (journal[i].find(from) != std::string::npos) return {journal.begin() + long(i), journal.end()};
        return {};
    }
    static size_t count(const std::vector<std::string>& lines, const std::string& text) {
        size_t n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    size_t count(const std::string& text) const { return count(journal, text); }
    // The class of every scene that started, in order.
    std::vector<std::string> scenes() const {
        std::vector<std::string> out;
        const std::string key = "\"event\":\"scene\",\"class\":\"";
        for (const std::string& line : journal) {
            const size_t at = line.find(key);
            if (at == std::string::npos) continue;
            const size_t from = at + key.size();
            out.push_back(line.substr(from, line.find('"', from) - from));
        }
        return out;
    }
};

struct ScriptOptions {
    uint64_t seed = petal::HeadlessArgs{}.seed;
    std::string extraLines;  // played after the script; its dump names land in the run's directory too
};

inline void playScript(const std::string& name, ScriptRun& run, const ScriptOptions& options = {}) {
    std::ifstream in(std::string(ROSELUNE_SOURCE_DIR) + "/tests/game/scripts/" + name);
    std::stringstream source;
    source << in.rdbuf();
    std::string text = source.str();
    ASSERT_FALSE(text.empty()) << name;
    if (text.back() != '\n') text += '\n';
    const std::string script =
        std::regex_replace(text + options.extraLines, std::regex("^dump (.*)$", std::regex::multiline),
                           "dump " + run.dir.path() + "/$1");
    run.dir.write(name, script);

    petal::HeadlessArgs args;
    args.seed = options.seed;
    args.assetDirs = {ROSELUNE_TEST_ASSET_DIR};
    args.dataDir = run.dir.file("data");
    args.scriptFile = run.dir.file(name);
    args.journalFile = run.dir.file("journal.jsonl");
    run.status = petal::runHeadless(args, [] { return std::make_unique<GameApp>(); });
    std::istringstream lines(run.dir.read("journal.jsonl"));
    for (std::string line; std::getline(lines, line);) run.journal.push_back(line);
}
