#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace petal {

TextureCache::TextureCache(FileUtils& files, Log& log) : files_(files), log_(log) {}

Texture* TextureCache::get(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second.get();
    if (missing_.count(file)) return nullptr;  // already reported once
    std::string path = files_.assetPath(file);
    int w = 0, h = 0;
    if (path.empty()) {
        missing_[file] = true;
        log_.write("texture", "image not found: " + file);
        return nullptr;
    }
    // Only the header is read here; pixels are decoded when a renderer first asks for them.
    if (!readPngSize(path, w, h)) {
        missing_[file] = true;
        log_.write("texture", "image unreadable: " + file);
        return nullptr;
    }
    auto tex = std::make_unique<Texture>(nextId_++, file, w, h);
    tex->setPath(path);
    Texture* raw = tex.get();
    textures_[file] = std::move(tex);
    return raw;
}

Texture* TextureCache::find(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

Texture* TextureCache::addImage(const std::string& key, Image image) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    if (image.empty()) return nullptr;
    auto tex = std::make_unique<Texture>(nextId_++, key, image.width, image.height);
    tex->setImage(std::move(image));
    Texture* raw = tex.get();
    textures_[key] = std::move(tex);
    return raw;
}

Texture* TextureCache::createRenderTarget(int width, int height) {
    auto tex = std::make_unique<Texture>(nextId_++, std::string(), std::max(width, 0), std::max(height, 0));
    tex->setRenderTarget(true);
    Texture* raw = tex.get();
    targets_[raw->id()] = std::move(tex);
    return raw;
}

void TextureCache::release(Texture* texture) {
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
