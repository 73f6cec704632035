#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace petal {

// RGBA8 pixels, premultiplied alpha, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    bool empty() const { return width <= 0 || height <= 0; }
};

// The largest image side the engine takes, in pixels: no picture of a phone game comes near it, and
// a header that claims more is refused before anything is allocated for its pixels.
constexpr int kMaxImageSide = 8192;

// PNG decoding and encoding (libpng). Decoders return an empty image (and the error text) on failure.
Image decodePng(const std::string& path, std::string* error = nullptr);
Image decodePngBytes(const uint8_t* data, size_t size, std::string* error = nullptr);
// Width and height from the PNG signature and header chunk alone. False when the bytes are no PNG,
// or with "too large" in *error when a side exceeds kMaxImageSide.
bool readPngSize(const std::string& path, int& width, int& height, std::string* error = nullptr);
bool readPngSizeBytes(const uint8_t* data, size_t size, int& width, int& height,
                      std::string* error = nullptr);
// Writes straight (non-premultiplied) RGBA from premultiplied pixels.
bool encodePng(const Image& image, const std::string& path, std::string* error = nullptr);

// A texture: an image file, or a render target. Its size is known without a GPU; pixels are
// decoded when a renderer first needs them. The renderer keeps its own GPU object per id.
class Log;

class Texture {
public:
    Texture(uint64_t id, std::string file, int width, int height);
    uint64_t id() const { return id_; }
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool isRenderTarget() const { return renderTarget_; }
    // Decoded pixels (decoded from path on first call); empty for render targets.
    const Image& image() const;
    // Frees the decoded pixels of a file texture once a renderer holds its own copy; a later
    // image() decodes the file again. Textures made from pixels keep theirs.
    void dropPixels() const;
    // Pixels for an output that shows `density` pixels a point: the file of the densest picture
    // there is at or below it (TextureDensity.h), decoded now and not kept, with its density in
    // `found`. Empty with `found` 1 when there is none (image() is then what to draw); a denser
    // file that cannot be read, or is not exactly its density times this texture's size, is
    // reported once and passed over.
    Image denserImage(int density, int& found) const;

    void setPath(std::string p) { path_ = std::move(p); }
    // Pixels made on first need by decode (e.g. an image embedded in another file), reported by
    // name in the log when that fails; kept once made.
    void setDecoder(std::function<Image(std::string* error)> decode) { decoder_ = std::move(decode); }
    void setImage(Image img);
    void setRenderTarget(bool v) { renderTarget_ = v; }
    // Where a body that fails to decode is reported (the cache that made the texture).
    void setLog(Log* log) { log_ = log; }

private:
    uint64_t id_;
    std::string file_, path_;
    int width_, height_;
    bool renderTarget_ = false;
    mutable bool decoded_ = false;
    mutable Image image_;
    mutable unsigned unusableDensities_ = 0;  // bit d: the d-times file was reported and is passed over
    std::function<Image(std::string*)> decoder_;
    Log* log_ = nullptr;
};

}  // namespace petal
