#include "engine/render/Texture.h"

#include <png.h>

#include "engine/base/Log.h"
#include "engine/render/TextureDensity.h"
#include "engine/storage/FileUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace petal {

namespace {

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Decodes a PNG held in memory into premultiplied RGBA8 with libpng's simplified API.
Image decodeWith(png_image& png, const void* data, size_t size, std::string* error) {
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        setError(error, png.message);
        png_image_free(&png);
        return {};
    }
    // The header is read, no pixel yet: a claimed size past the bound is refused before the
    // buffer for it is made.
    if (png.width > unsigned(kMaxImageSide) || png.height > unsigned(kMaxImageSide)) {
        setError(error, "too large: " + std::to_string(png.width) + "x" + std::to_string(png.height));
        png_image_free(&png);
        return {};
    }
    // Set after the header read, which stores the file's own format here, and before
    // PNG_IMAGE_SIZE, which derives the buffer size from it: 4 bytes a pixel, so 16 by 16 takes
    // 1024.
    png.format = PNG_FORMAT_RGBA;
    Image img;
    img.width = static_cast<int>(png.width);
    img.height = static_cast<int>(png.height);
    img.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, img.pixels.data(), 0, nullptr)) {
        setError(error, png.message);
        png_image_free(&png);
        return {};
    }
    // Stored premultiplied so that blending with (One, OneMinusSrcAlpha) is correct.
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
        // Adding 127 rounds to nearest: a channel of 200 at alpha 128 becomes (25600 + 127) / 255
        // = 100. Opaque pixels would come out unchanged, so they are skipped.
        unsigned a = img.pixels[i + 3];
        if (a == 255) continue;
        for (int k = 0; k < 3; ++k)
            img.pixels[i + k] = static_cast<uint8_t>((img.pixels[i + k] * a + 127) / 255);
    }
    return img;
}

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Every chunk up to IEND lies within the bytes: libpng makes room for a chunk as long as its
// length field says before reading it, and a damaged length would ask for gigabytes.
bool chunksFit(const uint8_t* data, size_t size) {
    for (size_t at = 8; at + 12 <= size;) {
        const uint32_t length = bigEndian32(data + at);
        if (length > size - at - 12) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += 12 + size_t(length);
    }
    return true;  // the bytes end between chunks: libpng reports what is missing
}

// The largest PNG file read whole: an image of kMaxImageSide squared compresses far below it.
constexpr size_t kMaxPngFileBytes = size_t(256) << 20;

}  // namespace

Image decodePngBytes(const uint8_t* data, size_t size, std::string* error) {
    if (!data || size == 0) {
        setError(error, "no data");
        return {};
    }
    // libpng reads past chunks it does not know before IHDR, which must come first; a file
    // the header check refuses is not decoded either, so the two always agree.
    int width = 0, height = 0;
    if (!readPngSizeBytes(data, size, width, height, error)) return {};
    if (!chunksFit(data, size)) {
        setError(error, "cut short: a chunk runs past the end");
        return {};
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    return decodeWith(png, data, size, error);
}

Image decodePng(const std::string& path, std::string* error) {
    std::string bytes, why;
    if (!FileUtils::readRegularFile(path, kMaxPngFileBytes, bytes, why)) {
        setError(error, "cannot open " + path + ": " + why);
        return {};
    }
    return decodePngBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
}

bool readPngSizeBytes(const uint8_t* data, size_t size, int& width, int& height, std::string* error) {
    // The signature (8 bytes) and the IHDR chunk (length, type, width, height) are enough.
    if (!data || size < 24 || png_sig_cmp(data, 0, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        setError(error, "not a PNG");
        return false;
    }
    auto be32 = [](const uint8_t* p) {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    };
    // PNG numbers are big-endian: the bytes 0, 0, 1, 44 read as 300. The width sits at offset 16
    // and the height at 20, which is why 24 bytes suffice.
    const uint32_t w = be32(data + 16), h = be32(data + 20);
    if (w == 0 || h == 0) {
        setError(error, "no pixels");
        return false;
    }
    // Compared while still unsigned, since a claimed side above the int range would not survive
    // the casts below.
    if (w > uint32_t(kMaxImageSide) || h > uint32_t(kMaxImageSide)) {
        setError(error, "too large: " + std::to_string(w) + "x" + std::to_string(h));
        return false;
    }
    // The outputs are written only on success; after a failure the caller's values are untouched.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool readPngSize(const std::string& path, int& width, int& height, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    uint8_t head[24];
    // A file that cannot be opened or is shorter than 24 bytes ends up here too, with the same
    // error text.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) {
        setError(error, "not a PNG");
        return false;
    }
    return readPngSizeBytes(head, sizeof head, width, height, error);
}

bool encodePng(const Image& image, const std::string& path, std::string* error) {
    // The pixel count is checked against the size because the copy below takes exactly width *
    // height * 4 bytes; surplus bytes are ignored.
    if (image.empty() || image.pixels.size() < size_t(image.width) * size_t(image.height) * 4) {
        setError(error, "empty image");
        return false;
    }
    // Files hold straight alpha: undo the premultiplication.
    std::vector<uint8_t> straight(image.pixels.begin(),
                                  image.pixels.begin() + size_t(image.width) * image.height * 4);
    for (size_t i = 0; i < straight.size(); i += 4) {
        unsigned a = straight[i + 3];
        if (a == 255) continue;
        for (int k = 0; k < 3; ++k) {
            // Alpha 0 has no colour to recover and would divide by zero. Otherwise 100 at alpha
            // 128 gives (25500 + 64) / 128 = 199, so a round trip can lose a step. The cap matters
            // when a channel exceeds its alpha: 200 at alpha 100 gives 510, which the cast would
            // wrap.
            straight[i + k] =
                a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (straight[i + k] * 255u + a / 2) / a));
        }
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, straight.data(), 0, nullptr)) {
        setError(error, png.message);
        png_image_free(&png);
        return false;
    }
    return true;
}

Texture::Texture(uint64_t id, std::string file, int width, int height)
    : id_(id), file_(std::move(file)), width_(width), height_(height) {}

const Image& Texture::image() const {
    if (!decoded_ && !renderTarget_) {
        // Set before decoding, so a failed image is neither decoded nor logged again on each call.
        decoded_ = true;
        if (decoder_ || !path_.empty()) {
            std::string error;
            // A decoder takes precedence over a path when both are set.
            image_ = decoder_ ? decoder_(&error) : decodePng(path_, &error);
            // The header read fine when the texture was made; the body did not.
            if (image_.empty() && log_)
                log_->write("texture", "image unreadable: " + file_ + " (" + error + ")");
        }
    }
    return image_;
}

void Texture::dropPixels() const {
    // Without a path or decoder the pixels could not be made again, so they are kept. The width
    // and height stay valid after a drop.
    if ((path_.empty() && !decoder_) || renderTarget_) return;
    image_ = Image{};
    decoded_ = false;
}

Image Texture::denserImage(int density, int& found) const {
    found = 1;
    if (path_.empty() || renderTarget_) return {};
    for (int d = std::min(density, kDensestPicture); d > 1; --d) {
        if (unusableDensities_ & (1u << d)) continue;
        const std::string path = densityFile(path_, d);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;  // not drawn that dense: no fault
        std::string error;
        Image img = decodePng(path, &error);
        if (!img.empty() && (img.width != width_ * d || img.height != height_ * d)) {
            error = std::to_string(img.width) + "x" + std::to_string(img.height) + ", not " +
                    std::to_string(d) + " times " + std::to_string(width_) + "x" + std::to_string(height_);
            img = {};
        }
        if (img.empty()) {
            unusableDensities_ |= 1u << d;
            if (log_)
                log_->write("texture", "image unreadable: " + densityFile(file_, d) + " (" + error + ")");
            continue;
        }
        found = d;
        return img;
    }
    return {};
}

void Texture::setImage(Image img) {
    image_ = std::move(img);
    // Marks the pixels as present, so image() does not replace them by decoding.
    decoded_ = true;
    width_ = image_.width;
    height_ = image_.height;
}

}  // namespace petal
