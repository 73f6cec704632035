/*
 * Creates and owns textures in two maps: named ones under their file name or key, and render
 * targets under their id. get() checks a file's header and ending, then leaves the pixels to be
 * decoded later, while addImage() and addDeferred() take them from the caller. Callers receive raw
 * pointers, which stay valid until release() or the end of the cache. Names that failed are
 * remembered apart from the textures.
 */
#include "engine/render/TextureCache.h"

#include <cstring>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace petal {

namespace {
// A cut-off file (the usual way an image gets damaged) lacks the closing IEND chunk; checking
// its last 12 bytes catches that without decoding.
bool endsWithIend(const std::string& path) {
    static const unsigned char iend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // The file was opened at its end, so tellg() gives its size; a shorter file could not hold the
    // chunk.
    if (!in || in.tellg() < std::streamoff(sizeof iend)) return false;
    in.seekg(-std::streamoff(sizeof iend), std::ios::end);
    unsigned char tail[12];
    return bool(in.read(reinterpret_cast<char*>(tail), sizeof tail)) &&
           std::memcmp(tail, iend, sizeof tail) == 0;
}
}  // namespace

TextureCache::TextureCache(FileUtils& files, Log& log) : files_(files), log_(log) {}

Texture* TextureCache::get(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second.get();
    // Nothing takes a name out of missing_, so a file that appears later is still refused by
    // get().
    if (missing_.count(file)) return nullptr;  // already reported once
    std::string path = files_.assetPath(file);
    int w = 0, h = 0;
    if (path.empty()) {
        missing_[file] = true;
        log_.write("texture", "image not found: " + file);
        return nullptr;
    }
    // Only the header is read here; pixels are decoded when a renderer first asks for them.
    std::string why;
    bool readable = readPngSize(path, w, h, &why);
    if (readable && !endsWithIend(path)) {
        readable = false;
        why = "cut short";
    }
    if (!readable) {
        missing_[file] = true;
        log_.write("texture", "image unreadable: " + file + " (" + why + ")");
        return nullptr;
    }
    // Ids come from one counter shared by named textures and targets and are not reused, so a
    // renderer's per-id object cannot be mistaken for another texture's.
    auto tex = std::make_unique<Texture>(nextId_++, file, w, h);
    tex->setPath(path);
    tex->setLog(&log_);
    Texture* raw = tex.get();
    textures_[file] = std::move(tex);
    return raw;
}

Texture* TextureCache::find(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

Texture* TextureCache::addImage(const std::string& key, Image image) {
    // The first texture under a key wins: a second call returns it and discards the new pixels.
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    if (image.empty()) return nullptr;
    auto tex = std::make_unique<Texture>(nextId_++, key, image.width, image.height);
    tex->setImage(std::move(image));
    Texture* raw = tex.get();
    textures_[key] = std::move(tex);
    return raw;
}

Texture* TextureCache::addDeferred(const std::string& key, int width, int height,
                                   std::function<Image(std::string*)> decode) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    // The size must be known up front, because the texture reports it before decode has run.
    if (width <= 0 || height <= 0 || !decode) return nullptr;
    auto tex = std::make_unique<Texture>(nextId_++, key, width, height);
    tex->setDecoder(std::move(decode));
    tex->setLog(&log_);
    Texture* raw = tex.get();
    textures_[key] = std::move(tex);
    return raw;
}

Texture* TextureCache::createRenderTarget(int width, int height) {
    // Negative sides become 0. The file name is empty, so targets live in a map of their own,
    // keyed by id.
    auto tex = std::make_unique<Texture>(nextId_++, std::string(), std::max(width, 0), std::max(height, 0));
    tex->setRenderTarget(true);
    Texture* raw = tex.get();
    targets_[raw->id()] = std::move(tex);
    return raw;
}

void TextureCache::release(Texture* texture) {
    // The texture must still be alive here, as its id and file name are read to find its entry.
    // Once a named one is released, the next get() reads the file again and gives it a new id.
    if (!texture) return;
    // Only pointers this cache handed out are released; anything else is left alone.
    if (auto it = targets_.find(texture->id()); it != targets_.end() && it->second.get() == texture) {
        targets_.erase(it);
        return;
    }
    if (auto it = textures_.find(texture->file()); it != textures_.end() && it->second.get() == texture) {
        textures_.erase(it);
    }
}

}  // namespace petal
