#include "engine/platform/SilentTimedAudio.h"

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

double SilentTimedAudio::soundSeconds(const std::string& path) {
    auto it = seconds_.find(path);
    if (it == seconds_.end()) it = seconds_.emplace(path, decodedSeconds(path)).first;
    return it->second;
}

}  // namespace petal
