// The main menu and its exit popup on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/app/BridgeClass.h"
#include "game/app/Globals.h"
#include "game/screens/MainScreen.h"
#include "tests/game/GameFixture.h"

namespace {

// With the sound off the volumes read back as this tiny positive number, not zero. The sound test
// compares it with exact equality, so the literal has to match what the audio engine reports.
constexpr float kSilent = 1.1754944e-38f;

// What each render-surface recording drew: the image of every quad and the canvas rectangle it
// covered. The share snapshot makes two: the menu's parts, then the whole scene on top of them.
struct SurfaceQuad {
    std::string image;  // file name, or "surface" for a render surface drawn as a picture
    petal::Rect box;
};

// Takes the renderer's place and draws nothing. Ordinary frames are dropped in execute, while each
// flush to a render surface becomes one entry in surfaces, in flush order, so the share tests can
// pick a recording by index.
class SurfaceRecorder : public petal::RenderBackend {
public:
    void execute(const petal::DrawList&) override {}
    void flushToTarget(const petal::DrawList& list) override {
        // The entry is added before any command is looked at, so a flush without textured quads
        // still leaves an empty list and the later indexes keep their meaning.
        std::vector<SurfaceQuad>& quads = surfaces.emplace_back();
        for (const petal::DrawCommand& c : list.commands()) {
            if (c.op != petal::DrawOp::Quad || !c.texture) continue;
            // The box is the smallest upright rectangle around the quad's vertices, so their order
            // does not matter. Corners at x 0 and 768 and y 0 and 1024 give {0, 0, 768, 1024}.
            float minX = c.v[0].pos.x, maxX = minX, minY = c.v[0].pos.y, maxY = minY;
            for (const petal::Vertex& v : c.v) {
                minX = std::min(minX, v.pos.x), maxX = std::max(maxX, v.pos.x);
                minY = std::min(minY, v.pos.y), maxY = std::max(maxY, v.pos.y);
            }
            quads.push_back({c.texture->isRenderTarget() ? "surface" : c.texture->file(),
                             {minX, minY, maxX - minX, maxY - minY}});
        }
    }
    std::vector<std::vector<SurfaceQuad>> surfaces;
};

class MainScreenTest : public GameFixture {
public:
    MainScreenTest() {
        auto recorder = std::make_unique<SurfaceRecorder>();
        // The plain pointer has to be taken before the move empties the unique_ptr. renderer_ owns
        // the recorder from then on, and surfaces_ is valid only as long as that object lives.
        surfaces_ = recorder.get();
        renderer_ = std::move(recorder);
    }

protected:
    SurfaceRecorder* surfaces_;
    // Runs one frame and then the settle time. Tests that touch the menu pass 2.0 to get past the
    // input lock, and the intro test passes nothing so that it can watch from the start.
    MainScreen* startMenu(double settle = 0.0) {
        startLevel(MainScreen::createScene());
        frames(1);
        if (settle > 0) wait(settle);
        return layer<MainScreen>();
    }
    // Looks the popup up by tag on each call, so a test sees null once it has closed instead of
    // holding on to a stale pointer.
    petal::Node* popup() { return layer<MainScreen>()->childByTag(MainScreen::exitPopupTag); }
    // Layer point to canvas point: the portrait layer is squeezed by 0.8 about its centre.
    static petal::Vec2 onCanvas(petal::Vec2 p) { return {p.x, 512 + (p.y - 512) * 0.8f}; }
    // Node positions are in layer units but tap wants canvas units. The title at (277, 918) is
    // tapped at y 512 + 406 * 0.8 = 836.8.
    void tapLayer(petal::Vec2 p) {
        const petal::Vec2 c = onCanvas(p);
        tap(c.x, c.y);
    }
};

TEST_F(MainScreenTest, IgnoresTouchesAndTheBackKeyForTwoSeconds) {
    // Any value other than 1 will do here: it shows that starting the menu resets the level.
    whichLevel = 4;
    MainScreen* menu = startMenu(1.8);
    EXPECT_EQ(whichLevel, 1);
    tapLayer(menu->soundButton->position());
    tapLayer(menu->playButton->position());
    back();
    EXPECT_EQ(Music, 1);
    EXPECT_EQ(effectCount("Sparkle2.mp3"), 0u);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(logLines().empty() || !logged("pos["));

    wait(0.2);
    tapLayer(menu->soundButton->position());
    EXPECT_EQ(Music, 0);
}

TEST_F(MainScreenTest, TitleDropsAndSideButtonsSlideOutDuringTheIntro) {
    MainScreen* menu = startMenu();
    struct Sample {
        double at;
        float title, moreApps, sound;
    };
    // Ease-in-out at rate 1.0 moves evenly.
    const Sample samples[] = {{0.8, 1418, 420, 420}, {1.0, 1418, 486.7f, 420}, {1.1, 1318, 520, 420},
                              {1.4, 1018, 520, 620}, {1.5, 918, 520, 620},     {3.0, 918, 520, 620}};
    for (const Sample& s : samples) {
        // Sample times are absolute, so only the remainder is waited for and the rows must be in
        // ascending order. The 1.0 s row catches the more-apps button 0.2 s into its 0.3 s slide:
        // 420 + 100 * 2/3 = 486.7.
        wait(s.at - session().clock());
        SCOPED_TRACE(s.at);
        EXPECT_NEAR(menu->titleSprite->position().y, s.title, 1.0f);
        EXPECT_NEAR(menu->moreAppsButton->position().y, s.moreApps, 1.0f);
        EXPECT_NEAR(menu->soundButton->position().y, s.sound, 1.0f);
        // The share button starts at the same height as the other two but stays put, hence the
        // exact comparison.
        EXPECT_EQ(menu->shareButton->position(), (petal::Vec2{68, 420}));
    }
    // The sparkle show and the spoken title at 1.0 s.
    EXPECT_EQ(effectCount("Sparkle_5.mp3"), 1u);
    EXPECT_EQ(effectCount("roselune.mp3"), 1u);
}

TEST_F(MainScreenTest, BackKeyOpensAndClosesThePopupWithAHalfSecondLock) {
    startMenu(2.0);
    back();
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->zOrder(), 1000);
    EXPECT_EQ(popup()->typeName(), "ExitPopup");
    wait(0.3);
    back();  // within the lock: ignored
    EXPECT_NE(popup(), nullptr);
    // 0.3 + 0.2 reaches the half second counted from the opening. The ignored key must not restart
    // the lock, or the next one would be ignored too.
    wait(0.2);
    back();
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(MainScreenTest, PopupBlocksTheMenuAndIgnoresTapsInItsFirstTenthOfASecond) {
    MainScreen* menu = startMenu(2.0);
    back();
    tapNode("Exit_Popup_No.png");  // within 0.1 s of opening
    // Gives a wrongly accepted tap time to close the popup, since a close is not checked for at
    // once.
    wait(0.3);
    ASSERT_NE(popup(), nullptr);
    tapLayer(menu->soundButton->position());
    tap(5, 5);  // outside both buttons
    wait(0.3);
    EXPECT_EQ(Music, 1);
    EXPECT_NE(popup(), nullptr);
}

TEST_F(MainScreenTest, NoTappedTwiceClosesThePopupOnceAndTheMenuWorksAgain) {
    MainScreen* menu = startMenu(2.0);
    back();
    wait(0.2);
    tapNode("Exit_Popup_No.png");
    // The second tap still finds the button and makes its sound, which is why two sounds are
    // expected for a single close.
    tapNode("Exit_Popup_No.png");
    EXPECT_EQ(effectCount("TapButton.mp3"), 2u);
    wait(0.2);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(menu->childCount(), layer<MainScreen>()->childCount());
    tapLayer(menu->soundButton->position());
    EXPECT_EQ(Music, 0);
}

TEST_F(MainScreenTest, YesEndsTheMainLoop) {
    startMenu(2.0);
    back();
    wait(0.2);
    tapNode("Exit_Popup_Yes.png");
    // Yes does not end the loop on the tap itself; the end comes within the next 0.3 s.
    EXPECT_FALSE(session().ended());
    wait(0.3);
    EXPECT_TRUE(session().ended());
}

TEST_F(MainScreenTest, TitleTapReplaysTheShowOnlyAfterItsThreeSecondLock) {
    MainScreen* menu = startMenu(2.0);
    ASSERT_EQ(effectCount("roselune.mp3"), 1u);
    tapLayer(menu->titleSprite->position());
    EXPECT_EQ(effectCount("roselune.mp3"), 2u);
    EXPECT_EQ(effectCount("Sparkle_5.mp3"), 2u);
    wait(2.8);
    tapLayer(menu->titleSprite->position());
    EXPECT_EQ(effectCount("roselune.mp3"), 2u);
    // 2.8 + 0.3 = 3.1 s after the accepted tap. The refused tap at 2.8 s must not extend the lock,
    // or this one would fail as well.
    wait(0.3);
    tapLayer(menu->titleSprite->position());
    EXPECT_EQ(effectCount("roselune.mp3"), 3u);
}

TEST_F(MainScreenTest, SoundToggleSwitchesImageAndBothVolumesTogether) {
    MainScreen* menu = startMenu(2.0);
    struct Step {
        int music;
        float volume;
        const char* image;
    };
    // The sound starts on, so the first tap mutes and the second restores. Music, both volumes and
    // the image have to change in the same tap.
    for (const Step& s : {Step{0, kSilent, "Setting_sound_0.png"}, Step{1, 1.0f, "Setting_sound_1.png"}}) {
        tapLayer(menu->soundButton->position());
        EXPECT_EQ(Music, s.music);
        EXPECT_EQ(engine().audio().musicVolume(), s.volume);
        EXPECT_EQ(engine().audio().effectsVolume(), s.volume);
        EXPECT_EQ(menu->soundButton->textureFile(), s.image);
        wait(0.3);
    }
    // A menu built with the sound off shows the off image.
    Music = 0;
    // Here the image has to come from the Music global while the scene is being built, as no tap
    // happens.
    startLevel(MainScreen::createScene());
    frames(1);
    EXPECT_EQ(layer<MainScreen>()->soundButton->textureFile(), "Setting_sound_0.png");
}

TEST_F(MainScreenTest, ShareWritesTheUnsqueezedMenuImageThenAsksTheHost) {
    MainScreen* menu = startMenu(2.0);
    const size_t children = menu->childCount();
    const std::string path = session().writableDir() + "imageNameToSave.png";
    for (int round = 0; round < 2; ++round) {  // a second share overwrites the same file
        std::filesystem::remove(path);
        tapLayer(menu->shareButton->position());
        ASSERT_TRUE(std::filesystem::exists(path));
        const petal::Image image = petal::decodePng(path);
        // The shape the window shows: the canvas stretched back to 3:5.
        EXPECT_EQ(image.width, 768);
        EXPECT_EQ(image.height, 1280);
        std::ifstream file(path, std::ios::binary);
        char header[26] = {};
        file.read(header, sizeof header);
        EXPECT_EQ(header[25], 6) << "PNG colour type RGBA (with alpha)";
        EXPECT_TRUE(logged(path));
        wait(0.3);
    }

    // The picture: the snapshot of background, title, characters and play button at full size
    // (not squeezed to 0.8), laid over the whole menu, and no side button anywhere.
    ASSERT_EQ(surfaces_->surfaces.size(), 4u);
    const std::vector<SurfaceQuad>& snapshot = surfaces_->surfaces[2];
    const std::vector<SurfaceQuad>& shared = surfaces_->surfaces[3];
    std::vector<std::string> parts;
    for (const SurfaceQuad& q : snapshot) parts.push_back(q.image);
    EXPECT_EQ(parts,
              (std::vector<std::string>{"MS_bg.png", "MS_tital.png", "MS_character.png", "MS_play.png"}));
    const petal::Size bg = menu->menuBackground->contentSize();
    EXPECT_EQ(snapshot[0].box, (petal::Rect{384 - bg.width / 2, 512 - bg.height / 2, bg.width, bg.height}));
    EXPECT_FLOAT_EQ(snapshot[1].box.midY(), 918);
    EXPECT_FLOAT_EQ(snapshot[1].box.midX(), 277);
    ASSERT_FALSE(shared.empty());
    EXPECT_EQ(shared.back().image, "surface");
    // The canvas in the middle of the picture, the unsqueezed menu filling the margins.
    EXPECT_EQ(shared.back().box, (petal::Rect{0, 128, 768, 1024}));
    for (const std::vector<SurfaceQuad>& surface : {snapshot, shared})
        for (const SurfaceQuad& q : surface)
            EXPECT_EQ(q.image.rfind("Setting_", 0), std::string::npos) << q.image;
    EXPECT_EQ(hostCallCount("openShare"), 2u);
    // Within the same touch the menu is back as it was.
    for (petal::Sprite* button : {menu->moreAppsButton, menu->shareButton, menu->soundButton})
        EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(menu->scaleX(), 1.0f);
    EXPECT_EQ(menu->scaleY(), 0.8f);
    EXPECT_EQ(menu->childCount(), children);
}

TEST_F(MainScreenTest, ShareImageIsTakenWithoutTheBannerSqueeze) {
    MainScreen* menu = startMenu(2.0);
    runningScene()->setScaleY(0.9f);  // the host reported a banner
    surfaces_->surfaces.clear();
    BridgeClass::openShareDialog();
    ASSERT_EQ(surfaces_->surfaces.size(), 1u);
    const petal::Size bg = menu->menuBackground->contentSize();
    bool drawn = false;
    for (const SurfaceQuad& q : surfaces_->surfaces[0]) {
        if (q.image != "MS_bg.png") continue;
        drawn = true;  // only the menu's own 0.8 squeeze is left
        EXPECT_FLOAT_EQ(q.box.size.height, bg.height * 0.8f);
        EXPECT_FLOAT_EQ(q.box.midY(), 640);  // the canvas's middle, in the middle of the picture
    }
    EXPECT_TRUE(drawn);
    EXPECT_EQ(runningScene()->scaleY(), 0.9f);
}

TEST_F(MainScreenTest, ShareThatCannotWriteTheImageStillAsksTheHost) {
    MainScreen* menu = startMenu(2.0);
    // A directory in the way: the image cannot be written, which is logged, and the share
    // sheet opens all the same.
    std::filesystem::create_directory(session().writableDir() + "imageNameToSave.png");
    tapLayer(menu->shareButton->position());
    EXPECT_EQ(hostCallCount("openShare"), 1u);
    EXPECT_TRUE(logged("cannot save render texture to " + session().writableDir() + "imageNameToSave.png"));
    EXPECT_TRUE(menu->shareButton->isVisible());
}

TEST_F(MainScreenTest, MoreAppsOpensTheStorePage) {
    MainScreen* menu = startMenu(2.0);
    tapLayer(menu->moreAppsButton->position());
    // Comparing the whole list also proves that no other host call was made.
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"openURL"}));
    EXPECT_EQ(effectCount("TapButton.mp3"), 1u);
}

TEST_F(MainScreenTest, PlaySpinsThenFadesToTheLevelSelect) {
    MainScreen* menu = startMenu(2.0);
    tapLayer(menu->playButton->position());
    EXPECT_EQ(effectCount("Sparkle2.mp3"), 1u);
    // Brackets the start of the fade: none at 0.9 s after the tap, running at 1.1 s, and the level
    // select in place a second later.
    wait(0.9);
    EXPECT_FALSE(engine().director().isInTransition());
    wait(0.2);
    EXPECT_TRUE(engine().director().isInTransition());
    wait(1.0);
    EXPECT_EQ(screenName(), "LevelScreen");
}

TEST_F(MainScreenTest, EveryTouchEndLogsItsPointWithACounter) {
    startMenu(2.0);
    tap(100, 100);
    tap(200.5f, 512);
    // The log holds layer coordinates, so the squeeze is undone: 512 + (100 - 512) / 0.8 = -3. In
    // the second tap y 512 is the centre and stays as it is.
    EXPECT_EQ(logCount("pos[0]=Vec2(100.00,-3.00);"), 1u);
    EXPECT_EQ(logCount("pos[1]=Vec2(200.50,512.00);"), 1u);
}

}  // namespace
