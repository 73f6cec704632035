#pragma once
// A headless engine with an asset directory of its own and a renderer that keeps what it is
// asked to do, for the render-node tests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/headless/HeadlessSession.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace petal::test {

class RecordingBackend : public RenderBackend {
public:
    void execute(const DrawList&) override {}
    void flushToTarget(const DrawList& list) override { flushes.push_back(list.commands()); }
    Image readTarget(const Texture& target) override {
        ++reads;
        return targetPixels.empty() ? RenderBackend::readTarget(target) : targetPixels;
    }
    std::vector<std::vector<DrawCommand>> flushes;
    Image targetPixels;
    int reads = 0;
};

// An RGBA image of w x h filled by fn(x, y) -> premultiplied pixel.
template <class Fn>
Image makeImage(int w, int h, Fn fn) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = fn(x, y);
            uint8_t* p = &img.pixels[(size_t(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return img;
}

class RenderTest : public ::testing::Test {
protected:
    explicit RenderTest(uint64_t seed = 0x5eed) {
        static int counter = 0;
        assetDir_ = std::filesystem::temp_directory_path() /
                    ("petal-render-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(assetDir_);
        SessionOptions options;
        options.assetDirs = {assetDir_.string()};
        options.seed = seed;
        auto backend = std::make_unique<RecordingBackend>();
        backend_ = backend.get();
        options.renderer = std::move(backend);
        session_ = std::make_unique<HeadlessSession>(std::move(options));
        log_ = std::make_unique<LogCapture>(session_->engine().log());
    }
    ~RenderTest() override {
        log_.reset();
        session_.reset();
        std::error_code ec;
        std::filesystem::remove_all(assetDir_, ec);
    }

    // Writes a solid PNG asset of the given size and returns its name.
    std::string writePng(const std::string& name, int w, int h, Color4B c = {255, 255, 255, 255}) {
        std::string error;
        EXPECT_TRUE(encodePng(makeImage(w, h, [&](int, int) { return c; }), asset(name), &error)) << error;
        return name;
    }
    std::string asset(const std::string& name) const { return (assetDir_ / name).string(); }
    void writeText(const std::string& name, const std::string& text) {
        FILE* f = std::fopen(asset(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    Engine& engine() { return session_->engine(); }

    std::filesystem::path assetDir_;
    std::unique_ptr<HeadlessSession> session_;
    RecordingBackend* backend_ = nullptr;
    std::unique_ptr<LogCapture> log_;
};

// Visits node as a child of the canvas and returns the commands it produced.
inline std::vector<DrawCommand> drawCommands(Node& node) {
    DrawList list;
    DrawContext ctx(list);
    node.visit(ctx, AffineTransform::identity(), 255);
    return list.commands();
}

}  // namespace petal::test
