#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace petal {

// Where assets are read from and where the game may write.
class FileUtils {
public:
    void addAssetDir(std::string dir);
    const std::vector<std::string>& assetDirs() const { return assetDirs_; }
    // Full path of an asset file name, or "" if no asset directory holds it. Names that try to
    // leave the asset directories (absolute, or with "..") are refused. The asset directories do
    // not change while the game runs, so each name is looked up on disk once (a typed message
    // plays a sound per letter).
    // With a variant set, each directory's subdirectory of that name is searched before the
    // directory itself.
    std::string assetPath(const std::string& name) const;
    // Picks the asset variant: a subdirectory of every asset directory holding versions of
    // some files under the same names (e.g. pictures drawn for another canvas shape); "" for
    // none. Set it before the first file is loaded: loaded files are not looked up again.
    void setVariant(std::string subdirectory) {
        variant_ = std::move(subdirectory);
        found_.clear();
    }
    const std::string& variant() const { return variant_; }
    bool assetExists(const std::string& name) const { return !assetPath(name).empty(); }
    // The writable directory, ending in '/'; created if missing (false, with the real cause in
    // why, when it cannot be).
    const std::string& writableDir() const { return writableDir_; }
    bool setWritableDir(std::string dir, std::string* why = nullptr);
    // Makes a directory and its parents; false with the real cause (of the first part that
    // could not be made, e.g. "Permission denied" or "a file is in the way: PATH").
    static bool makeDirectories(const std::string& dir, std::string& why);
    // The per-user data directory on the desktop ($XDG_DATA_HOME/<app> or ~/.local/share/<app>);
    // "" with why when neither XDG_DATA_HOME nor HOME is set.
    static std::string defaultWritableDir(const std::string& appName, std::string* why = nullptr);

    // Reads a whole regular file of at most maxBytes into out. False, with what really went
    // wrong in why ("no such file", "is a directory", "Permission denied", "too large: N bytes"),
    // for anything else; a directory or a device is never read.
    static bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why);

private:
    std::string lookUp(const std::string& name) const;
    std::vector<std::string> assetDirs_;
    std::string variant_;
    std::string writableDir_;
    mutable std::unordered_map<std::string, std::string> found_;  // name -> path, "" when missing
};

}  // namespace petal
