/*
 * Checks the path of an image from PNG bytes to a sprite's texture, along with the mapping of GL
 * blend numbers. The cache learns a texture's size from the file header and leaves decoding until
 * image() is called, so faults surface at two different times: a bad header or a cut file at
 * lookup, damaged pixels at the first decode. The tests write broken files through the fixture and
 * count log lines to show that each fault is reported once.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include "engine/core/Engine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/RenderFixture.h"

namespace petal::test {
namespace {

using TextureTest = RenderTest;

TEST_F(TextureTest, PngRoundTripKeepsPremultipliedPixelsAndWritesStraightAlpha) {
    // Rows differ so an upside-down or transposed write shows; alpha 0, 128 and 255.
    const Image src = makeImage(3, 2, [](int x, int y) -> Color4B {
        if (y == 0)
            return x == 0   ? Color4B{200, 100, 50, 255}
                   : x == 1 ? Color4B{100, 50, 0, 128}
                            : Color4B{0, 0, 0, 0};
        return Color4B{0, 64, 0, 64};
    });
    ASSERT_TRUE(encodePng(src, asset("round.png")));

    int w = 0, h = 0;
    ASSERT_TRUE(readPngSize(asset("round.png"), w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);

    // The file holds straight alpha: (100, 50, 0) at alpha 128 is stored as about (199, 100, 0).
    std::vector<uint8_t> bytes;
    {
        FILE* f = std::fopen(asset("round.png").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        uint8_t buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    }
    const Image back = decodePngBytes(bytes.data(), bytes.size());
    ASSERT_EQ(back.width, 3);
    ASSERT_EQ(back.height, 2);
    for (size_t i = 0; i < src.pixels.size(); ++i)
        EXPECT_NEAR(back.pixels[i], src.pixels[i], 1) << "byte " << i;

    // What the file itself holds, read straight: (100, 50, 0) at alpha 128 is about (199, 100, 0).
    png_image png{};
    // libpng's simplified reader requires the version to be set before the first call.
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()));
    // The format is chosen between the two read calls, because PNG_IMAGE_SIZE and the final read
    // both depend on it.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> raw(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, raw.data(), 0, nullptr));
    // Byte 4 starts the second pixel of the top row: 100 * 255 / 128 is about 199, and 50 gives
    // about 100.
    EXPECT_NEAR(raw[4], 199, 1);
    EXPECT_NEAR(raw[5], 100, 1);
    EXPECT_EQ(raw[7], 128);
    EXPECT_EQ(raw[0], 200);  // first row first: the file is upright
}

TEST_F(TextureTest, BrokenFilesDecodeToEmptyImagesWithAReason) {
    writeText("notpng.png", "this is not an image");
    // The explicit length is needed because the text holds zero bytes, at which a plain C string
    // would end. The 24 bytes are the signature (8), chunk length (4), type (4), width (4) and
    // height (4), so the file stops right after its 16x16 size.
    writeText("truncated.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10", 24));
    for (const char* name : {"notpng.png", "truncated.png", "absent.png"}) {
        std::string error;
        EXPECT_TRUE(decodePng(asset(name), &error).empty()) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    int w = 0, h = 0;
    EXPECT_FALSE(readPngSize(asset("notpng.png"), w, h));
    // The header alone is enough for the size, even when the pixels are cut off.
    EXPECT_TRUE(readPngSize(asset("truncated.png"), w, h));
    EXPECT_EQ(w, 16);
}

TEST_F(TextureTest, CacheKnowsSizesFromTheHeaderAndDecodesOnDemand) {
    writePng("tile.png", 12, 7, {10, 20, 30, 255});
    TextureCache& cache = engine().textures();
    Texture* t = cache.get("tile.png");
    ASSERT_NE(t, nullptr);
    // A second lookup must return the same object, which is what lets sprites compare textures by
    // pointer.
    EXPECT_EQ(cache.get("tile.png"), t);
    EXPECT_EQ(t->width(), 12);
    EXPECT_EQ(t->height(), 7);
    const Image& img = t->image();
    ASSERT_EQ(img.pixels.size(), 12u * 7u * 4u);
    EXPECT_EQ(img.pixels[0], 10);
    EXPECT_EQ(img.pixels[3], 255);

    Texture* target = cache.createRenderTarget(64, 32);
    EXPECT_TRUE(target->isRenderTarget());
    EXPECT_NE(target->id(), t->id());
    // A render target has no file behind it to decode, so image() comes back empty.
    EXPECT_TRUE(target->image().empty());
    const size_t before = cache.size();
    // Releasing a target, or null, must leave the count as it was.
    cache.release(target);
    cache.release(nullptr);
    EXPECT_EQ(cache.size(), before);
}

// All four sprites are usable but empty: no texture, zero size, nothing drawn. Two of them ask for
// the same missing file, so four sprites must give three log lines.
TEST_F(TextureTest, MissingOrCorruptImageGivesAnEmptySpriteAndOneLogLineEach) {
    writeText("corrupt.png", "garbage");
    writePng("whole.png", 16, 16, {1, 2, 3, 255});
    {
        // The header says 16x16 but the file is cut off halfway.
        FILE* f = std::fopen(asset("whole.png").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::string bytes(4096, '\0');
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
        // Half the file still has a readable header, but the cache is expected to refuse it at
        // lookup, unlike a complete file with damaged pixels.
        writeText("truncated.png", bytes.substr(0, bytes.size() / 2));
    }
    auto missing = Sprite::create("nowhere.png");
    auto again = Sprite::create("nowhere.png");
    auto corrupt = Sprite::create("corrupt.png");
    auto truncated = Sprite::create("truncated.png");
    for (Sprite* s : {missing.get(), again.get(), corrupt.get(), truncated.get()}) {
        EXPECT_EQ(s->texture(), nullptr);
        EXPECT_EQ(s->contentSize(), Size(0, 0));
        EXPECT_TRUE(drawCommands(*s).empty());
    }
    EXPECT_EQ(log_->count("nowhere.png"), 1u);
    EXPECT_EQ(log_->count("corrupt.png"), 1u);
    EXPECT_EQ(log_->count("truncated.png"), 1u);
    EXPECT_EQ(log_->lines().size(), 3u);
}

TEST_F(TextureTest, DamageInsideAnIntactFileIsReportedOnceWhenThePixelsAreNeeded) {
    writePng("damaged.png", 16, 16, {1, 2, 3, 255});
    std::string bytes;
    {
        FILE* f = std::fopen(asset("damaged.png").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        bytes.resize(4096);
        // The string shrinks to the number of bytes actually read, so no padding is written back
        // with the image.
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    const size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    bytes[idat + 6] ^= 0x5a;  // inside the compressed pixels; the checksum no longer matches
    writeText("damaged.png", bytes);
    Texture* t = engine().textures().get("damaged.png");
    ASSERT_NE(t, nullptr);  // known from its header
    EXPECT_TRUE(log_->lines().empty());
    EXPECT_TRUE(t->image().empty());
    // The second call must remember the failure and stay silent, or a texture drawn every frame
    // would log every frame.
    EXPECT_TRUE(t->image().empty());
    EXPECT_EQ(log_->count("damaged.png"), 1u);
}

// A few dozen bytes whose header claims w x h pixels, then a scrap of pixel data.
std::string claimedSizePng(uint32_t w, uint32_t h) {
    auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    // The argument starts with the four-letter chunk type. PNG counts only the data in the length,
    // hence the minus 4, but takes the checksum over type and data together.
    auto chunk = [&](const std::string& typeAndData) {
        const uint32_t crc = uint32_t(
            ::crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), uInt(typeAndData.size())));
        return be32(uint32_t(typeAndData.size() - 4)) + typeAndData + be32(crc);
    };
    const uint8_t row[16] = {};
    uint8_t packed[64];
    // On entry this is the room in packed; compress replaces it with the number of bytes written.
    uLongf packedSize = sizeof packed;
    EXPECT_EQ(::compress(packed, &packedSize, row, sizeof row), Z_OK);
    // Both literals hold, or may hold, bytes that end a C string, so their lengths are given. The
    // five header bytes mean 8 bits a channel, RGBA, and standard compression, filter and
    // interlace. Checksums are correct throughout, which leaves the claimed size as the reason to
    // refuse the file.
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR" + be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5)) +
           chunk("IDAT" + std::string(reinterpret_cast<const char*>(packed), packedSize)) + chunk("IEND");
}

TEST_F(TextureTest, AHeaderClaimingHugeDimensionsIsRefusedBeforeAnyPixelIsAllocated) {
    const std::string bytes = claimedSizePng(30000, 30000);  // 3.6 GB of pixels, were they made
    writeText("huge.png", bytes);
    EXPECT_EQ(engine().textures().get("huge.png"), nullptr);
    ASSERT_EQ(log_->lines().size(), 1u);
    EXPECT_NE(log_->lines()[0].find("huge.png (too large: 30000x30000)"), std::string::npos)
        << log_->lines()[0];
    auto sprite = Sprite::create("huge.png");
    EXPECT_EQ(sprite->contentSize(), Size(0, 0));
    // The sprite asks for the same file again, and the refusal is not logged a second time.
    EXPECT_EQ(log_->lines().size(), 1u);

    // The decoder itself refuses it too, however it is reached.
    std::string error;
    EXPECT_TRUE(decodePngBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &error).empty());
    EXPECT_EQ(error, "too large: 30000x30000");
    // One column of pixels is small in memory, so this shows that each side is limited by itself
    // and not just the total.
    const std::string tall = claimedSizePng(1, kMaxImageSide + 1);
    EXPECT_TRUE(decodePngBytes(reinterpret_cast<const uint8_t*>(tall.data()), tall.size(), &error).empty());
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("too large", 0), 0u) << error;
    int w = 0, h = 0;
    writeText("edge.png", claimedSizePng(kMaxImageSide, 3));
    EXPECT_TRUE(readPngSize(asset("edge.png"), w, h)) << "the bound itself is allowed";
}

TEST_F(TextureTest, SetTextureResizesTheSpriteToTheNewImage) {
    writePng("small.png", 10, 20);
    writePng("wide.png", 50, 8);
    auto sprite = Sprite::create("small.png");
    EXPECT_EQ(sprite->contentSize(), Size(10, 20));
    EXPECT_EQ(sprite->textureFile(), "small.png");
    sprite->setTexture("wide.png");
    EXPECT_EQ(sprite->contentSize(), Size(50, 8));
    EXPECT_EQ(sprite->textureFile(), "wide.png");
    // The cast picks the overload that takes a texture pointer; null empties the sprite and takes
    // its size to zero.
    sprite->setTexture(static_cast<Texture*>(nullptr));
    EXPECT_EQ(sprite->contentSize(), Size(0, 0));
    EXPECT_TRUE(drawCommands(*sprite).empty());
}

TEST(BlendTest, ParticleListGlEnumsMapToFactors) {
    EXPECT_EQ(BlendFunc::fromGL(0), BlendFactor::Zero);
    EXPECT_EQ(BlendFunc::fromGL(1), BlendFactor::One);
    EXPECT_EQ(BlendFunc::fromGL(770), BlendFactor::SrcAlpha);
    EXPECT_EQ(BlendFunc::fromGL(771), BlendFactor::OneMinusSrcAlpha);
    EXPECT_EQ(BlendFunc::fromGL(774), BlendFactor::DstColor);
    // A number outside the known set falls back to One instead of failing.
    EXPECT_EQ(BlendFunc::fromGL(12345), BlendFactor::One);
}

}  // namespace
}  // namespace petal::test
