#include "engine/platform/SilentTimedAudio.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef PETAL_HAVE_MPG123
#include <mpg123.h>
#endif

namespace petal {

namespace {
double decodedSeconds(const std::string& path) {
#ifdef PETAL_HAVE_MPG123
    int error = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &error);
    if (!h) return -1;
    double seconds = -1;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    if (mpg123_open(h, path.c_str()) == MPG123_OK) {
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_scan(h) == MPG123_OK && mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK &&
            rate > 0) {
            const off_t samples = mpg123_length(h);
            if (samples >= 0) seconds = double(samples) / double(rate);
        }
        mpg123_close(h);
    }
    mpg123_delete(h);
    return seconds;
#else
    (void)path;
    return -1;
#endif
}
}  // namespace

double SilentTimedAudio::listedSeconds(const std::string& path) {
    const std::filesystem::path file(path);
    const std::string dir = file.parent_path().string();
    auto listed = lengths_.find(dir);
    if (listed == lengths_.end()) {
        std::unordered_map<std::string, double> table;
        std::ifstream in(file.parent_path() / kSoundLengthsFile);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream row(line);
            std::string name;
            long samples = 0, rate = 0;
            if (std::getline(row, name, '\t') && row >> samples >> rate && samples >= 0 && rate > 0)
                table[name] = double(samples) / double(rate);
        }
        listed = lengths_.emplace(dir, std::move(table)).first;
    }
    const auto it = listed->second.find(file.filename().string());
    return it == listed->second.end() ? -1 : it->second;
}

double SilentTimedAudio::soundSeconds(const std::string& path) {
    auto it = seconds_.find(path);
    if (it == seconds_.end()) {
        double seconds = listedSeconds(path);
        if (seconds < 0) seconds = decodedSeconds(path);
        it = seconds_.emplace(path, seconds).first;
    }
    return it->second;
}

}  // namespace petal
