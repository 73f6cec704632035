#pragma once
// A headless engine drawing real pixels through the offscreen SDL renderer, with an asset
// directory of its own, for the desktop render tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/desktop/SdlRenderBackend.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "tests/support/Images.h"
#include "tests/support/TempDir.h"

namespace petal::desktoptest {

using testsupport::makeImage;

inline Color4B pixel(const Image& img, int col, int row) {
    const uint8_t* p = &img.pixels[(size_t(row) * img.width + col) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The pixel whose centre is canvas point (x + 0.5, y + 0.5) on a 1:1 canvas (y up).
inline Color4B at(const Image& img, int x, int y) { return pixel(img, x, img.height - 1 - y); }

// The limit holds for each channel separately and is inclusive: 252 matches 255, 251 does not.
inline bool near(Color4B a, Color4B b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline std::string str(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Finds a font for the label tests: the asset pack's, else the system's rounded font.
inline std::string testFont() {
    // The first path that exists wins; an empty result makes addFont skip.
    for (const char* p :
         {ROSELUNE_TEST_ASSET_DIR "/ARLRDBD.ttf", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        if (std::filesystem::exists(p)) return p;
    }
    return {};
}

// A headless session drawing into an offscreen window of `window` pixels with the images of
// `assetDir`, for the tests of how the canvas sits in a window; no session and *error when no
// offscreen renderer can be made.
struct WindowSession {
    std::unique_ptr<HeadlessSession> session;
    SdlRenderBackend* renderer = nullptr;
};

inline WindowSession openWindowSession(Size window, const std::string& assetDir, std::string* error) {
    WindowSession w;
    auto backend = SdlRenderBackend::createOffscreen(window, error);
    if (!backend) return w;
    w.renderer = backend.get();
    SessionOptions options;
    options.assetDirs = {assetDir};
    options.windowSize = window;
    options.renderer = std::move(backend);
    w.session = std::make_unique<HeadlessSession>(std::move(options));
    return w;
}

class DesktopRenderTest : public ::testing::Test {
protected:
    // Used for both window and canvas, which gives the 1:1 scale that at needs.
    static constexpr int kSize = 128;

    void SetUp() override {
        std::string error;
        auto backend = SdlRenderBackend::createOffscreen(Size(kSize, kSize), &error);
        ASSERT_TRUE(backend) << error;
        // Taken before the backend is moved into the options, which leaves the local pointer
        // empty.
        renderer_ = backend.get();
        SessionOptions options;
        options.assetDirs = {assets_.path()};
        options.windowSize = Size(kSize, kSize);
        options.renderer = std::move(backend);
        session_ = std::make_unique<HeadlessSession>(std::move(options));
        session_->engine().director().setDesignResolution(Size(kSize, kSize), ResolutionPolicy::ExactFit);
    }

    void TearDown() override { session_.reset(); }

    // Writes a PNG into the asset directory (pixels given premultiplied).
    void addImage(const std::string& name, const Image& img) {
        std::string error;
        ASSERT_TRUE(encodePng(img, assets_.file(name), &error)) << error;
    }
    void addSolid(const std::string& name, int w, int h, Color4B c) {
        addImage(name, makeImage(w, h, [c](int, int) { return c; }));
    }
    void addFont(const std::string& name) {
        const std::string font = testFont();
        if (font.empty()) GTEST_SKIP() << "no TrueType font on this machine";
        std::filesystem::copy_file(font, assets_.file(name),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // The session takes the scene over; the returned pointer is only borrowed, for adding nodes.
    Scene* show() {
        auto scene = Scene::create();
        Scene* raw = scene.get();
        session_->startScene(std::move(scene));
        return raw;
    }
    Image frame() {
        session_->frames(1);
        return renderer_->readFrame();
    }

    Engine& engine() { return session_->engine(); }

    // Declared before the session, so the directory outlives it.
    testsupport::TempDir assets_;
    std::unique_ptr<HeadlessSession> session_;
    // Not owned, and not to be used once TearDown has dropped the session.
    SdlRenderBackend* renderer_ = nullptr;
};

}  // namespace petal::desktoptest
