#include "pack.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <mpg123.h>

#include "canvas.h"
#include "engine/render/TextureDensity.h"
#include "manifest.h"
#include "registry.h"
#include "sounds.h"

namespace fs = std::filesystem;

namespace assetgen {

namespace {

// Order matters to the hash, since each byte is mixed in before the multiply; empty input returns
// the starting value h.
uint64_t fnv1a(const std::string& data, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : data) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// A file that cannot be opened reads as an empty string, so callers that care test for existence
// first.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Zero padding gives a fixed 16 digits, and the buffer's 17th byte holds the terminator: 255
// becomes 00000000000000ff.
std::string hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::string shellQuote(const std::string& s) {
    std::string out = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : s) out += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Equal content returns early and leaves the file and its timestamp untouched. Otherwise the text
// goes to a neighbour ending in .tmp and is renamed over p, so a reader meets the old file or the
// new one, not half of one.
bool writeIfChanged(const fs::path& p, const std::string& content) {
    if (fs::exists(p) && readFile(p) == content) return true;
    const fs::path tmp = p.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << content;
        if (!out) return false;
    }
    fs::rename(tmp, p);
    return true;
}

struct Job {
    const Asset* asset;
    std::string key;    // what the file is made from
    SoundRecipe sound;  // sounds
    fs::path source;    // copies
};

class Progress {
public:
    explicit Progress(size_t total) : total_(total) {}
    void report(const std::string& verb, const std::string& file) {
        // The lock covers both the count and the print, so lines come out whole and in number
        // order. Up-to-date files are not reported, so the count can end below the total.
        std::lock_guard lock(mutex_);
        ++done_;
        std::printf("[assetgen %3zu/%zu] %s %s\n", done_, total_, verb.c_str(), file.c_str());
        std::fflush(stdout);
    }

private:
    std::mutex mutex_;
    size_t total_, done_ = 0;
};

bool makeImage(const Registry& registry, const Asset& a, const fs::path& tmp) {
    const DrawFn* fn = registry.find(a.recipe);
    if (!fn) return false;
    Canvas canvas(a.width, a.height, isWideArt(a.file), a.density);
    (*fn)(canvas, a.variant);
    return canvas.writePng(tmp.string());
}

bool makeSound(const Job& job, const fs::path& scratch, const fs::path& tmp) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    for (const auto& [name, content] : job.sound.files)
        std::ofstream(scratch / name, std::ios::binary) << content;
    std::string script = "cd " + shellQuote(scratch.string());
    for (const auto& c : job.sound.commands) script += " && " + c;
    script += " && lame --quiet -b 128 out.wav " + shellQuote(tmp.string());
    script = "(" + script + ") >" + shellQuote((scratch / "log.txt").string()) + " 2>&1";
    const bool ok = std::system(script.c_str()) == 0;
    if (!ok)
        std::fprintf(stderr, "assetgen: sound commands failed, see %s\n", (scratch / "log.txt").c_str());
    else
        fs::remove_all(scratch);
    return ok;
}

// Every file of the pack: the manifest's, and each picture drawn again at the denser densities
// the game uploads where the screen magnifies it, under the same recipe.
std::vector<Asset> withDenserPictures(const std::vector<Asset>& assets) {
    std::vector<Asset> out = assets;
    for (const auto& a : assets) {
        if (a.kind != Kind::Image) continue;
        for (int density : petal::kDenserPictures) {
            Asset denser = a;
            denser.file = petal::densityFile(a.file, density);
            denser.density = density;
            out.push_back(denser);
        }
    }
    return out;
}

}  // namespace

namespace {

// How many samples a sound plays and at what rate, decoded gaplessly as the desktop's decoder
// plays it; false when it cannot be decoded.
bool decodedLength(const std::string& path, long& samples, long& rate) {
    int error = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &error);
    if (!h) return false;
    bool ok = false;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    if (mpg123_open(h, path.c_str()) == MPG123_OK) {
        int channels = 0, encoding = 0;
        if (mpg123_scan(h) == MPG123_OK && mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK &&
            rate > 0) {
            samples = long(mpg123_length(h));
            ok = samples >= 0;
        }
        mpg123_close(h);
    }
    mpg123_delete(h);
    return ok;
}

// sound-lengths.tsv: every sound's length, so that a headless run (the browser's under node
// too) times speech exactly without a decoder of its own.
bool writeSoundLengths(const std::vector<Asset>& assets, const fs::path& out) {
    std::ostringstream table;
    table << "# file\tsamples\trate\n";
    for (const auto& a : assets) {
        if (fs::path(a.file).extension() != ".mp3") continue;
        long samples = 0, rate = 0;
        if (decodedLength((out / a.file).string(), samples, rate))
            table << a.file << '\t' << samples << '\t' << rate << '\n';
    }
    return writeIfChanged((out / kSoundLengthsFile).string(), table.str());
}

}  // namespace

int buildPack(const PackOptions& o) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<ManifestRow> rows;
    std::string error;
    if (!loadManifest(o.manifest, rows, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    const std::vector<Asset> assets = expandManifest(rows);
    const std::vector<Asset> files = withDenserPictures(assets);
    const Registry registry = makeRegistry();

    std::set<std::string> names;
    for (const auto& a : files) {
        if (!names.insert(a.file).second) {
            std::fprintf(stderr, "assetgen: %s is listed twice\n", a.file.c_str());
            return 1;
        }
    }

    // Pictures are made by this program's own code, so they depend on its binary.
    const std::string drawingCode = hex(fnv1a(readFile("/proc/self/exe")));
    std::vector<Job> jobs;
    for (const auto& a : files) {
        Job j{&a, {}, {}, {}};
        switch (a.kind) {
            case Kind::Image:
                if (!registry.find(a.recipe)) {
                    std::fprintf(stderr, "assetgen: no drawing '%s' for %s\n", a.recipe.c_str(),
                                 a.file.c_str());
                    return 1;
                }
                j.key = drawingCode + a.recipe + std::to_string(a.variant) + "@" + std::to_string(a.width) +
                        "x" + std::to_string(a.height);
                if (a.density > 1) j.key += " at " + std::to_string(a.density) + "x";
                break;
            case Kind::Sound:
            case Kind::Voice:
                if (!soundRecipe(a.recipe, a.variant, a.what, j.sound)) {
                    std::fprintf(stderr, "assetgen: no sound recipe '%s' for %s\n", a.recipe.c_str(),
                                 a.file.c_str());
                    return 1;
                }
                for (const auto& [name, content] : j.sound.files) j.key += name + "\n" + content + "\n";
                for (const auto& c : j.sound.commands) j.key += c + "\n";
                j.key += "lame -b 128\n";
                break;
            case Kind::Copy:
            case Kind::Font:
                j.source = a.kind == Kind::Copy ? fs::path(o.assetsSrc) / a.file : fs::path(o.font);
                if (!fs::exists(j.source)) {
                    std::fprintf(stderr, "assetgen: missing source %s for %s\n", j.source.c_str(),
                                 a.file.c_str());
                    return 1;
                }
                j.key = "copy " + readFile(j.source);
                break;
        }
        j.key = hex(fnv1a(j.key));
        jobs.push_back(std::move(j));
    }
    // The slowest jobs first, so the pool ends together: the music, sounds, then pictures, the
    // densest first.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        auto rank = [](const Job& j) {
            return j.asset->recipe == "music"     ? 0
                   : !j.sound.commands.empty()    ? 1
                   : j.asset->kind == Kind::Image ? 2 + petal::kDensestPicture - j.asset->density
                                                  : 3 + petal::kDensestPicture;
        };
        return rank(a) < rank(b);
    });

    const fs::path out(o.outDir), keys = fs::path(o.cacheDir) / "keys",
                                  scratchRoot = fs::path(o.cacheDir) / "scratch";
    fs::create_directories(out);
    fs::create_directories(keys);

    Progress progress(jobs.size());
    std::atomic<size_t> next{0}, made{0};
    std::atomic<bool> failed{false};
    auto worker = [&](unsigned id) {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const Job& j = jobs[i];
            const fs::path dest = out / j.asset->file, keyFile = keys / (j.asset->file + ".key");
            if (fs::exists(dest) && fs::exists(keyFile) && readFile(keyFile) == j.key) continue;
            fs::create_directories(dest.parent_path());  // a variant's folder, such as wide/
            fs::create_directories(keyFile.parent_path());
            const fs::path tmp =
                out / (".partial-" + std::to_string(id) + fs::path(j.asset->file).extension().string());
            bool ok = false;
            switch (j.asset->kind) {
                case Kind::Image:
                    ok = makeImage(registry, *j.asset, tmp);
                    break;
                case Kind::Sound:
                case Kind::Voice:
                    ok = makeSound(j, scratchRoot / std::to_string(id), tmp);
                    break;
                case Kind::Copy:
                case Kind::Font:
                    ok = fs::copy_file(j.source, tmp, fs::copy_options::overwrite_existing);
                    break;
            }
            if (!ok) {
                std::fprintf(stderr, "assetgen: failed to make %s\n", j.asset->file.c_str());
                failed = true;
                continue;
            }
            fs::rename(tmp, dest);
            std::ofstream(keyFile) << j.key;
            ++made;
            progress.report(j.asset->kind == Kind::Image   ? "drew"
                            : j.asset->kind == Kind::Voice ? "spoke"
                            : j.asset->kind == Kind::Sound ? "synthesised"
                                                           : "copied",
                            j.asset->file);
        }
    };
    const unsigned n = o.jobs ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker, t);
    for (auto& t : pool) t.join();
    if (failed) return 1;

    // Files this generator made earlier but the manifest no longer lists.
    for (const auto& entry : fs::recursive_directory_iterator(keys)) {
        if (!entry.is_regular_file()) continue;
        std::string name = fs::relative(entry.path(), keys).generic_string();
        name = name.substr(0, name.size() - 4);
        if (!names.count(name)) {
            fs::remove(out / name);
            fs::remove(entry.path());
            std::printf("[assetgen] removed %s (no longer in the manifest)\n", name.c_str());
        }
    }

    if (!writeSoundLengths(assets, out)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", (out / kSoundLengthsFile).c_str());
        return 1;
    }
    if (!o.exportTo.empty()) {
        std::ostringstream table;
        table << "# file\twidth\theight\tkind\twhat\n";
        for (const auto& a : assets)
            table << a.file << '\t' << a.width << '\t' << a.height << '\t' << kindName(a.kind) << '\t'
                  << a.what << '\n';
        if (!writeIfChanged(o.exportTo, table.str())) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", o.exportTo.c_str());
            return 1;
        }
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("[assetgen] %zu files in the pack, %zu made, %zu up to date, %.1f s\n", files.size(),
                made.load(), files.size() - made.load(), secs);
    return 0;
}

}  // namespace assetgen
