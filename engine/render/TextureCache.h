#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace petal {

class FileUtils;
class Log;

// Textures by asset file name. A missing or unreadable file yields null and one log line
// naming it (once per name).
class TextureCache {
public:
    TextureCache(FileUtils& files, Log& log);
    Texture* get(const std::string& file);
    // A texture already cached under this name or key, or null; never reads a file or logs.
    Texture* find(const std::string& key) const;
    // A texture made from pixels (e.g. a particle list's embedded image), cached under key.
    Texture* addImage(const std::string& key, Image image);
    // A texture of a known size whose pixels decode makes when a renderer first needs them.
    Texture* addDeferred(const std::string& key, int width, int height,
                         std::function<Image(std::string*)> decode);
    // Remembers that key cannot be made, so the work and its log line happen once.
    void markUnreadable(const std::string& key) { missing_[key] = true; }
    bool isUnreadable(const std::string& key) const { return missing_.count(key) != 0; }
    // A blank render target, owned by the cache until released.
    Texture* createRenderTarget(int width, int height);
    void release(Texture* texture);
    size_t size() const { return textures_.size(); }

private:
    FileUtils& files_;
    Log& log_;
    uint64_t nextId_ = 1;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
    std::unordered_map<std::string, bool> missing_;
    std::unordered_map<uint64_t, std::unique_ptr<Texture>> targets_;
};

}  // namespace petal
