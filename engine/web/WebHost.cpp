#include "engine/web/WebHost.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/web/WebPage.h"

namespace petal {

namespace {

// The picture written last in the directory: the one the game has just made to share.
std::string newestPicture(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string best;
    fs::file_time_type bestTime{};
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".png" || !e.is_regular_file(ec)) continue;
        const fs::file_time_type t = e.last_write_time(ec);
        if (best.empty() || t > bestTime) {
            best = e.path().string();
            bestTime = t;
        }
    }
    return best;
}

}  // namespace

bool WebHost::callStatic(std::string_view method, std::string_view signature,
                         const std::vector<std::string>& stringArgs) {
    std::string picture;
    if (method == "openShare")
        picture = newestPicture(writableDir_);
    else if (method == "saveToGallary" && !stringArgs.empty())
        picture = stringArgs[0];
    else
        return others_.callStatic(method, signature, stringArgs);
    if (picture.empty() || !std::filesystem::is_regular_file(picture)) {
        engine().log().write("web", std::string(method) + ": no picture to offer");
        return false;
    }
    web::download(picture, "roselune-" + std::filesystem::path(picture).filename().string());
    engine().log().write("web", std::string(method) + ": offered " + picture + " as a download");
    return true;
}

}  // namespace petal
