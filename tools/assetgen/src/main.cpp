// assetgen: makes the game's asset pack and its review sheets.
#include <cstdio>
#include <cstring>
#include <string>

#include "appicon.h"
#include "pack.h"
#include "review.h"

namespace {
void usage() {
    std::fprintf(stderr,
                 "usage: assetgen pack --manifest FILE --out DIR --assets-src DIR --font FILE --cache DIR "
                 "[--export FILE] [--jobs N]\n"
                 "       assetgen contact-sheet --manifest FILE --out DIR --png FILE\n"
                 "       assetgen mockups --out DIR --dir DIR\n"
                 "       assetgen icons --dir DIR\n");
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        usage();
        return 2;
    }
    const std::string mode = argv[1];
    assetgen::PackOptions o;
    std::string png, dir;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--manifest")
            o.manifest = value;
        else if (flag == "--out")
            o.outDir = value;
        else if (flag == "--assets-src")
            o.assetsSrc = value;
        else if (flag == "--font")
            o.font = value;
        else if (flag == "--cache")
            o.cacheDir = value;
        else if (flag == "--export")
            o.exportTo = value;
        else if (flag == "--jobs")
            o.jobs = static_cast<unsigned>(std::stoul(value));
        else if (flag == "--png")
            png = value;
        else if (flag == "--dir")
            dir = value;
        else {
            usage();
            return 2;
        }
    }
    if (mode == "pack" && !o.manifest.empty() && !o.outDir.empty() && !o.cacheDir.empty())
        return assetgen::buildPack(o);
    if (mode == "contact-sheet" && !o.manifest.empty() && !o.outDir.empty() && !png.empty())
        return assetgen::writeContactSheet(o.manifest, o.outDir, png);
    if (mode == "mockups" && !o.outDir.empty() && !dir.empty()) return assetgen::writeMockups(o.outDir, dir);
    if (mode == "icons" && !dir.empty()) return assetgen::writeAppIcons(dir);
    usage();
    return 2;
}
