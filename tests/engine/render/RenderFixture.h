#pragma once
// A headless engine with an asset directory of its own and a renderer that keeps what it is
// asked to do, for the render-node tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"
#include "tests/support/Images.h"
#include "tests/support/TempDir.h"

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

using testsupport::makeImage;

class RenderTest : public ::testing::Test {
protected:
    explicit RenderTest(uint64_t seed = 0x5eed) {
        SessionOptions options;
        options.assetDirs = {assets_.path()};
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
    }

    // Writes a solid PNG asset of the given size and returns its name.
    std::string writePng(const std::string& name, int w, int h, Color4B c = {255, 255, 255, 255}) {
        std::string error;
        EXPECT_TRUE(encodePng(makeImage(w, h, [&](int, int) { return c; }), asset(name), &error)) << error;
        return name;
    }
    std::string asset(const std::string& name) const { return assets_.file(name); }
    void writeText(const std::string& name, const std::string& text) { assets_.write(name, text); }
    Engine& engine() { return session_->engine(); }

    testsupport::TempDir assets_;  // made first, removed last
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
