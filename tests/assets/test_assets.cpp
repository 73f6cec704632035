// The asset pack holds every file the game loads, each one readable the way the game reads it.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/TextureDensity.h"
#include "game/levels/spa/SpaTables.h"
#include "tests/assets/PackIndex.h"

namespace fs = std::filesystem;

namespace {

// Fixed at build time by a macro. Index names are paths relative to this directory, so a key such
// as wide/MS_bg.png joins onto it directly.
const fs::path kPack = ROSELUNE_ASSET_DIR;

// A file name the game loads; a name with %d is loaded with every number from first to last.
struct GameFile {
    // Only the first %d is replaced, and the rest of the name stays literal: Girl_EyeBlink_0%d.png
    // keeps its own zero in front of the number.
    const char* name;
    // Both ends are included. A name without %d never has them read, so the single names leave
    // them at zero.
    int first = 0, last = 0;
};

// A file needed by new code has to be entered here by hand, or its absence from the pack goes
// unnoticed. A single name may repeat one that a pattern already yields, as HC_cap_0.png does.
// That only checks the file twice, but MV_UseItem_9_1.png is reached by no pattern and depends on
// its own entry.
const std::vector<GameFile>& gameFiles() {
    static const std::vector<GameFile> files = {
        // Formats, with the numbers the levels can reach.
        {"MV_UseItem_1_%d.png", 0, 10},
        {"MV_UseItem_2_%d.png", 0, 10},
        {"MV_UseItem_3_%d.png", 0, 10},
        {"MV_UseItem_4_%d.png", 0, 9},
        {"MV_UseItem_5_%d.png", 0, 10},
        {"MV_UseItem_6_%d.png", 0, 10},
        {"MV_UseItem_7_%d.png", 0, 10},
        {"MV_UseItem_8_%d.png", 1, 10},
        {"MV_PanelTool_%d.png", 1, 8},
        {"DV_Dress_1_%d.png", 1, 8},
        {"DV_nackles_1_%d.png", 1, 8},
        {"DV_Shoes_1_%d.png", 1, 9},
        {"DV_Shoes_2_%d.png", 1, 9},
        {"DV_tool_%d.png", 1, 5},
        {"HC_cap_%d.png", 0, 8},
        {"HC_gogals_%d.png", 0, 8},
        {"LS_level_%d.png", 1, 7},
        {"level_NO_%d.png", 1, 7},
        {"RV_food_%d.png", 1, 8},
        {"RV_nightlight%d.png", 1, 5},
        {"Spa_Vegetable_%d.png", 1, 3},
        {"Sparkle_%d.mp3", 1, 5},
        {"Setting_sound_%d.png", 0, 1},
        {"Girl_EyeBlink_0%d.png", 1, 4},
        {"VC_card_%d.png", 1, 4},
        {"VC_fram_%d.png", 1, 4},
        {"VC_rose_%d.png", 1, 4},
        {"VC_stiker_%d.png", 1, 4},
        {"VC_text_%d.png", 1, 4},
        {"VC_tool_%d.png", 1, 5},
        // Single names.
        {"ARLRDBD.ttf"},
        {"And the best husband.mp3"},
        {"BottomPanel.png"},
        {"CV_Boy.png"},
        {"CV_Girl.png"},
        {"CV_panel_face_boy.png"},
        {"CV_panel_face_girl.png"},
        {"CV_popup.png"},
        {"CompletionPopup.mp3"},
        {"CucumberPut.mp3"},
        {"DV_Dress_1_1.png"},
        {"DV_Shoes_1_1.png"},
        {"DV_Shoes_2_1.png"},
        {"DV_bg.png"},
        {"DV_body.png"},
        {"DV_hand.png"},
        {"DV_nackles_1_1.png"},
        {"DV_penal.png"},
        {"DV_tool_1.png"},
        {"DV_tool_2.png"},
        {"DV_tool_3.png"},
        {"DV_tool_4.png"},
        {"DV_tool_5.png"},
        {"DryerParticle.plist"},
        {"Exit_Popup.png"},
        {"Exit_Popup_No.png"},
        {"Exit_Popup_Yes.png"},
        {"EyeBlackRemover.mp3"},
        {"Girl_Body.png"},
        {"Girl_Charcoal_Mask.png"},
        {"Girl_Dot_Face.png"},
        {"Girl_Dust.png"},
        {"Girl_EyeBall.png"},
        {"Girl_EyeBlink_01.png"},
        {"Girl_EyeBlink_02.png"},
        {"Girl_EyeBlink_03.png"},
        {"Girl_EyeBlink_04.png"},
        {"Girl_EyeBrow_Hair.png"},
        {"Girl_EyeLash.png"},
        {"Girl_Eye_Dark_Part.png"},
        {"Girl_Eye_Dark_Part_Remover.png"},
        {"Girl_Face.png"},
        {"Girl_Face_Glow.png"},
        {"Girl_Facewash_Mask.png"},
        {"Girl_Hair_Towel.png"},
        {"Girl_Lips.png"},
        {"Girl_PinkFaceMask.png"},
        {"Girl_WhitePart.png"},
        {"HC_Front_boy.png"},
        {"HC_bg.png"},
        {"HC_boy.png"},
        {"HC_cap_0.png"},
        {"HC_father.png"},
        {"HC_gameover_pupop.png"},
        {"HC_gogals_0.png"},
        {"HC_griled.png"},
        {"HC_hand_1.png"},
        {"HC_hand_2.png"},
        {"HC_jumpbtn_1.png"},
        {"HC_jumpbtn_2.png"},
        {"HC_panel_button.png"},
        {"HC_progress_1.png"},
        {"HC_progress_2.png"},
        {"HC_rop.png"},
        {"HC_sing.png"},
        {"HC_upboy.png"},
        {"LS_bg.png"},
        {"LS_frem.png"},
        {"LS_level_1.png"},
        {"Lets have a look on menu.mp3"},
        {"Love you boo.mp3"},
        {"Love you so much.mp3"},
        {"MS_bg.png"},
        {"MS_character.png"},
        {"MS_play.png"},
        {"MS_play_ray.png"},
        {"MS_tital.png"},
        {"MS_tital_liting.png"},
        {"MV_Bg.png"},
        {"MV_PanelTool_1.png"},
        {"MV_PanelTool_2.png"},
        {"MV_PanelTool_3.png"},
        {"MV_PanelTool_4.png"},
        {"MV_PanelTool_5.png"},
        {"MV_PanelTool_6.png"},
        {"MV_PanelTool_7.png"},
        {"MV_PanelTool_8.png"},
        {"MV_UseItem_1_0.png"},
        {"MV_UseItem_2_4.png"},
        {"MV_UseItem_3_5.png"},
        {"MV_UseItem_5_1.png"},
        {"MV_UseItem_6_0.png"},
        {"MV_UseItem_7_1.png"},
        {"MV_UseItem_9_1.png"},
        {"Me too SweetHeart.mp3"},
        {"Now tell about you best.mp3"},
        {"Ohh Yes Yes Yes.mp3"},
        {"Ok now tell me.mp3"},
        {"Okay.mp3"},
        {"PanelNext.png"},
        {"PimpleRemove.mp3"},
        {"RV_FOODPOPPUP.png"},
        {"RV_back_boy1.png"},
        {"RV_back_boy2.png"},
        {"RV_bg.png"},
        {"RV_chair.png"},
        {"RV_food_1.png"},
        {"RV_food_2.png"},
        {"RV_nightlight1.png"},
        {"RV_tabel.png"},
        {"RV_table_BOY.png"},
        {"RV_talk_popup.png"},
        {"Setting_MoreApp.png"},
        {"Setting_share.png"},
        {"Spa_Bg.png"},
        {"Spa_Charcoal_PanelTool.png"},
        {"Spa_Eye_Dark_Part_Remover_PanelTool.png"},
        {"Spa_FaceGlow_Use.png"},
        {"Spa_Facewash_PanelTool.png"},
        {"Spa_Hand_Use.png"},
        {"Spa_Pimple.png"},
        {"Spa_PimpleRemover_PanelTool.png"},
        {"Spa_PimpleRemover_Use.png"},
        {"Spa_Pink_Face_Mask_PanelTool.png"},
        {"Spa_Pluker_PanelTool.png"},
        {"Spa_Pluker_Use_1.png"},
        {"Spa_Pluker_Use_2.png"},
        {"Spa_Shower_PanelTool.png"},
        {"Spa_Shower_Use.png"},
        {"Spa_Steamer_PanelTool.png"},
        {"Spa_Steamer_Use.png"},
        {"Spa_Towel_PanelTool.png"},
        {"Spa_Towel_Use.png"},
        {"Spa_VegetablePlate.png"},
        {"Spa_Vegetable_1.png"},
        {"Sparkle1.mp3"},
        {"Sparkle2.mp3"},
        {"Sparkle_5.mp3"},
        {"TapButton.mp3"},
        {"TapItem.mp3"},
        {"ToolCompletion.plist"},
        {"ToolCompletion.png"},
        {"VC_bg.png"},
        {"VC_card_1.png"},
        {"VC_fram_3.png"},
        {"VC_rose_1.png"},
        {"VC_stiker_3.png"},
        {"VC_text_1.png"},
        {"VC_tool_1.png"},
        {"VC_tool_2.png"},
        {"VC_tool_3.png"},
        {"VC_tool_4.png"},
        {"VC_tool_5.png"},
        {"Wait.mp3"},
        {"Waiter.mp3"},
        {"Welcome Baby.mp3"},
        {"Will you be my valentine.mp3"},
        {"You call and I do not come.mp3"},
        {"brush.png"},
        {"fullScreenParticle.plist"},
        {"level_NO_1.png"},
        {"music.mp3"},
        {"play_signe.png"},
        {"plucker hair pick.mp3"},
        {"roselune.mp3"},
        {"rubSound_1.mp3"},
        {"rubSound_3.mp3"},
        {"setting_Home.png"},
        {"setting_Menu.png"},
        {"setting_Replay.png"},
        {"setting_Right.png"},
        {"setting_next.png"},
        {"shower.mp3"},
        {"splash-screen.png"},
        {"steam machine.mp3"},
        {"towel RUB.mp3"},
        {"waterDrop.png"},
    };
    return files;
}

// Turns one entry into the file names it stands for. HC_cap_%d.png with 0 to 8 gives nine names,
// HC_cap_0.png to HC_cap_8.png. Numbers are written without padding, and a range whose last is
// below its first would give an empty list, so nothing would be checked for it.
std::vector<std::string> expand(const GameFile& f) {
    const std::string name = f.name;
    const auto at = name.find("%d");
    if (at == std::string::npos) return {name};
    std::vector<std::string> out;
    // The two-character %d is cut out by resuming at at + 2, with the number put in its place.
    for (int n = f.first; n <= f.last; ++n)
        out.push_back(name.substr(0, at) + std::to_string(n) + name.substr(at + 2));
    return out;
}

// A decoded picture whose rows are stored from the top, while at takes y from the bottom. With a
// height of 10, y = 0 reads stored row 9 and y = 9 reads stored row 0. There is no range check, so
// callers must keep x and y inside the picture.
struct Rgba {
    int width = 0, height = 0;
    // Four bytes per pixel in the order red, green, blue, alpha, so offset 3 of a pixel is its
    // alpha. Colours are not multiplied by alpha.
    std::vector<unsigned char> pixels;
    // y counts up from the bottom row, as the game's node space does.
    const unsigned char* at(int x, int y) const { return &pixels[((height - 1 - y) * width + x) * 4]; }
};

// Reads through libpng's simplified interface, which converts whatever layout the file has to
// 8-bit RGBA. The contents of out mean something only when this returns true.
bool decodePng(const fs::path& path, Rgba& out) {
    png_image image{};
    // libpng refuses the struct unless the version is set before the read begins; the other fields
    // must start at zero.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Beginning the read fills in the file's own format, so the wanted one is set after it. It
    // must also come before PNG_IMAGE_SIZE, which works out the buffer from it: width times height
    // times 4 here.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows, top row first, which is the layout Rgba::at
    // counts on. No background colour is needed because the output keeps its alpha.
    const bool ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// The size a PNG's header gives, no pixel decoded.
bool pngSize(const fs::path& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return true;
}

// Checks each name twice over, on disk and in the index, because the other tests take their file
// lists from the index and would pass over a file it lacks.
TEST(AssetPack, HoldsEveryFileTheGameLoads) {
    ASSERT_FALSE(packIndex().empty()) << "no index at " << ROSELUNE_ASSET_INDEX;
    size_t checked = 0;
    for (const auto& f : gameFiles())
        for (const auto& name : expand(f)) {
            // Counts expanded names, repeats included. The patterns alone make 217, so the bound
            // of 300 below also fails if the single names are lost from the list.
            ++checked;
            EXPECT_TRUE(fs::is_regular_file(kPack / name)) << name << " missing from the pack";
            EXPECT_TRUE(packIndex().count(name)) << name << " missing from the manifest";
        }
    EXPECT_GT(checked, 300u);
}

// Ties the index to the real files. An unreadable picture ends the test at once, since there would
// be no pixels to inspect, while a wrong size is recorded and the loop goes on.
TEST(AssetPack, EveryPictureDecodesAtItsManifestSize) {
    const auto images = filesOfKind("image");
    ASSERT_GT(images.size(), 250u);
    for (const auto& file : images) {
        Rgba png;
        ASSERT_TRUE(decodePng(kPack / file, png)) << file;
        const IndexRow& row = packIndex().at(file);
        EXPECT_EQ(png.width, row.width) << file;
        EXPECT_EQ(png.height, row.height) << file;
        bool anyInk = false;
        // Walks the alpha bytes at offsets 3, 7, 11 and so on, and stops at the first that is not
        // zero. One faintly visible pixel is enough.
        for (size_t i = 3; i < png.pixels.size() && !anyInk; i += 4) anyInk = png.pixels[i] > 0;
        EXPECT_TRUE(anyInk) << file << " is fully transparent";
    }
}

// Every picture is drawn again at 2x and 3x for screens that show it magnified: the same
// picture, at exactly that many times its size. Averaged down to 1x, the 2x one matches the
// picture within its antialiasing, so no recipe draws by the surface's pixels.
TEST(AssetPack, EveryPictureHasItsDenserFilesAtTheirSizeShowingTheSamePicture) {
    const auto images = filesOfKind("image");
    double worst = 0;
    std::string worstFile;
    for (const auto& file : images) {
        const IndexRow& row = packIndex().at(file);
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(kPack / petal::densityFile(file, 3), w, h)) << file << " has no 3x file";
        EXPECT_EQ(w, 3 * row.width) << file;
        EXPECT_EQ(h, 3 * row.height) << file;
        Rgba one, two;
        ASSERT_TRUE(decodePng(kPack / file, one)) << file;
        ASSERT_TRUE(decodePng(kPack / petal::densityFile(file, 2), two)) << file << " has no 2x file";
        ASSERT_EQ(two.width, 2 * one.width) << file;
        ASSERT_EQ(two.height, 2 * one.height) << file;
        // Mean difference of the premultiplied channels, of 255.
        double sum = 0;
        for (int y = 0; y < one.height; ++y)
            for (int x = 0; x < one.width; ++x)
                for (int c = 0; c < 4; ++c) {
                    double averaged = 0;
                    for (int k = 0; k < 4; ++k) {
                        const unsigned char* p = two.at(2 * x + k % 2, 2 * y + k / 2);
                        averaged += (c == 3 ? 255.0 : p[3]) * p[c] / 255.0 / 4;
                    }
                    const unsigned char* q = one.at(x, y);
                    sum += std::abs(averaged - (c == 3 ? 255.0 : q[3]) * q[c] / 255.0);
                }
        const double mean = sum / (4.0 * one.width * one.height);
        EXPECT_LT(mean, 1.5) << file << " at 2x is not the same picture";
        if (mean > worst) worst = mean, worstFile = file;
    }
    std::printf("the 2x pictures differ from theirs by at most %.2f of 255 on average (%s)\n", worst,
                worstFile.c_str());
}

// A picture for the wide canvas stands in for a tall one of the same name, so it must have one;
// backgrounds cover the wide layer's 1280x768, and everything else keeps the tall size, which
// the game's hit boxes and child positions are made for.
TEST(AssetPack, EveryWidePictureReplacesATallOneOfItsSize) {
    size_t wide = 0;
    for (const auto& [file, row] : packIndex()) {
        // rfind with position 0 can match only at the start of the name, so this keeps just the
        // entries in the wide directory.
        if (file.rfind("wide/", 0) != 0) continue;
        ++wide;
        // Five is the length of "wide/": wide/MS_bg.png is matched with MS_bg.png.
        const std::string tall = file.substr(5);
        // Fatal, because the lookup on the next line throws for a name that is not in the map.
        ASSERT_TRUE(packIndex().count(tall)) << file << " replaces nothing";
        const IndexRow& t = packIndex().at(tall);
        // A tall picture that fills the whole 768x1280 layer is taken to be a background, and its
        // wide form has the two sides swapped.
        if (t.width == 768 && t.height == 1280) {
            EXPECT_EQ(row.width, 1280) << file;
            EXPECT_EQ(row.height, 768) << file;
        } else if (tall == "BottomPanel.png") {
            // The one picture that may change shape without being a background: it grows to the
            // full width but keeps its tall height.
            EXPECT_EQ(row.width, 1280) << file << " spans the wide layer";
            EXPECT_EQ(row.height, t.height) << file;
        } else {
            EXPECT_EQ(row.width, t.width) << file;
            EXPECT_EQ(row.height, t.height) << file;
        }
    }
    // Without a lower bound, an index with no wide entries would pass the loop untouched.
    EXPECT_GE(wide, 20u);
}

// Opens a mixer for each test, because SDL_mixer converts a sound to the open device's format
// while loading it. Tests that measure sounds must use this fixture.
class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy driver lets the tests run without sound hardware. It has to be chosen before
        // SDL_Init, and the final 0 leaves a driver already set in the environment alone.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        // The mixer sits on SDL's audio, so it is closed before SDL shuts down.
        Mix_CloseAudio();
        SDL_Quit();
    }
    // Length in seconds of the decoded sound, or a negative number when it does not decode.
    static double seconds(const std::string& file) {
        // Decodes the whole file into memory, already converted to the device's rate, sample
        // format and channels. The byte count used below is therefore that of the converted sound
        // and not of the file.
        Mix_Chunk* chunk = Mix_LoadWAV((kPack / file).c_str());
        if (!chunk) return -1;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        // The device may open with other values than SetUp asked for, so the real ones are read
        // back before dividing.
        Mix_QuerySpec(&freq, &format, &channels);
        // Bytes divided by bytes per second. For 16-bit stereo at 44100 that is 44100 * 2 * 2 =
        // 176400 a second, so a chunk of 88200 bytes lasts 0.5 seconds.
        const double s = chunk->alen / double(freq * channels * (SDL_AUDIO_BITSIZE(format) / 8));
        Mix_FreeChunk(chunk);
        return s;
    }
};

// Relies on seconds returning -1 for a file that does not decode: the lower bound then fails for
// it without a separate check.
TEST_F(AudioDevice, EverySoundAndVoiceDecodes) {
    auto sounds = filesOfKind("sound");
    const auto voices = filesOfKind("voice");
    ASSERT_GE(voices.size(), 15u);  // fourteen dinner lines and the spoken title
    // Voices join the sounds for the general limits, then get a stricter minimum of their own in
    // the second loop.
    sounds.insert(sounds.end(), voices.begin(), voices.end());
    for (const auto& file : sounds) {
        const double s = seconds(file);
        EXPECT_GT(s, 0.05) << file << " does not decode or is empty";
        // Sound effects and spoken lines must stay under ten seconds; only the music track may run
        // longer, up to two minutes.
        EXPECT_LT(s, file == "music.mp3" ? 120.0 : 10.0) << file;
    }
    for (const auto& file : voices)
        EXPECT_GT(seconds(file), 0.3) << file << " is too short to be a spoken line";
}

TEST_F(AudioDevice, MusicLoopsForAtLeastHalfAMinute) { EXPECT_GE(AudioDevice::seconds("music.mp3"), 30.0); }

// Checks that each particle file has all the listed keys, a positive particle limit and a texture
// that decodes. For the other keys only presence is tested, not the value.
TEST(AssetPack, ParticleListsCarryEveryEmitterKeyAndTheirTexture) {
    const char* keys[] = {"maxParticles",
                          "duration",
                          "emitterType",
                          "gravityx",
                          "gravityy",
                          "speed",
                          "speedVariance",
                          "angle",
                          "angleVariance",
                          "particleLifespan",
                          "particleLifespanVariance",
                          "startParticleSize",
                          "startParticleSizeVariance",
                          "finishParticleSize",
                          "finishParticleSizeVariance",
                          "startColorRed",
                          "startColorGreen",
                          "startColorBlue",
                          "startColorAlpha",
                          "startColorVarianceRed",
                          "startColorVarianceGreen",
                          "startColorVarianceBlue",
                          "startColorVarianceAlpha",
                          "finishColorRed",
                          "finishColorGreen",
                          "finishColorBlue",
                          "finishColorAlpha",
                          "finishColorVarianceRed",
                          "finishColorVarianceGreen",
                          "finishColorVarianceBlue",
                          "finishColorVarianceAlpha",
                          "rotationStart",
                          "rotationStartVariance",
                          "rotationEnd",
                          "rotationEndVariance",
                          "sourcePositionVariancex",
                          "sourcePositionVariancey",
                          "radialAcceleration",
                          "tangentialAcceleration",
                          "maxRadius",
                          "minRadius",
                          "rotatePerSecond",
                          "blendFuncSource",
                          "blendFuncDestination",
                          "textureFileName"};
    for (const char* file : {"ToolCompletion.plist", "fullScreenParticle.plist", "DryerParticle.plist"}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kPack / file).c_str())) << file;
        std::map<std::string, std::string> values;
        // A plist dict holds keys and values as alternating siblings. Stepping to the next sibling
        // named key skips the value in between, and the value itself is read as the text of the
        // node right after its key.
        for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k; k = k.next_sibling("key"))
            values[k.text().as_string()] = k.next_sibling().text().as_string();
        for (const char* key : keys) EXPECT_TRUE(values.count(key)) << file << " lacks " << key;
        EXPECT_GT(std::stoi(values["maxParticles"]), 0) << file;
        Rgba texture;
        // The texture has to be a PNG of its own, at the path given relative to the pack.
        EXPECT_TRUE(decodePng(kPack / values["textureFileName"], texture))
            << file << " texture " << values["textureFileName"];
    }
}

// Looks for the glyphs by code point, so a font that opens but lacks the typographic marks still
// fails.
TEST(AssetPack, FontLoadsWithTheScriptsEllipsisAndApostrophe) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont((kPack / "ARLRDBD.ttf").c_str(), 30);
    // Fatal, since the glyph queries need an open font.
    ASSERT_NE(font, nullptr) << TTF_GetError();
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x2026));  // …
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x2019));  // ’
    EXPECT_TRUE(TTF_GlyphIsProvided32(font, 'W'));
    TTF_CloseFont(font);
    TTF_Quit();
}

// The spa tests the tool's tip and the shower's holes at fixed points of the cursor image: the drawn
// tool must be there.
TEST(AssetPack, SpaToolTipsAndNozzlesAreOnTheDrawnTools) {
    struct Probe {
        const char* file;
        std::vector<spa::Vec2> points;
    };
    // The points are the spa level's own constants, so moving one of them or redrawing a tool
    // shows up here. The shower's list is built from an iterator pair and holds each entry of
    // kNozzleAt.
    const Probe probes[] = {
        {"Spa_PimpleRemover_Use.png", {spa::kPimpleTip}},
        {"Spa_Pluker_Use_1.png", {spa::kPluckerTip}},
        {"Spa_Pluker_Use_2.png", {spa::kPluckerTip}},
        {"Spa_Shower_Use.png", {spa::kNozzleAt.begin(), spa::kNozzleAt.end()}},
    };
    for (const auto& probe : probes) {
        Rgba png;
        ASSERT_TRUE(decodePng(kPack / probe.file, png)) << probe.file;
        for (const spa::Vec2 p : probe.points) {
            // Fractions are cut off to get a pixel. The points count y from the bottom of the
            // picture, which is what Rgba::at expects, and must lie inside it.
            const int x = int(p.x), y = int(p.y);
            // An alpha above 200 of 255 means the point is on the solid body of the tool and not
            // on a soft edge or its shadow.
            EXPECT_GT(png.at(x, y)[3], 200) << probe.file << " has nothing at (" << x << "," << y << ")";
        }
    }
}

// Restored lips (item 8, variant n) must look exactly like the makeup level's tint n of the plain lips.
TEST(AssetPack, LipVariantsAreThePlainLipsTintedWithTheMakeupColours) {
    // Indexed by variant number, red, green, blue. Row 0 is white, which leaves the lips as they
    // are, so the loop starts at 1.
    const int tints[11][3] = {{255, 255, 255}, {242, 0, 75},   {235, 0, 14},  {237, 0, 124},
                              {255, 84, 20},   {249, 225, 29}, {18, 237, 20}, {0, 135, 232},
                              {0, 0, 228},     {168, 0, 239},  {99, 0, 60}};
    Rgba plain;
    ASSERT_TRUE(decodePng(kPack / "Girl_Lips.png", plain));
    for (int n = 1; n <= 10; ++n) {
        Rgba tinted;
        ASSERT_TRUE(decodePng(kPack / ("MV_UseItem_8_" + std::to_string(n) + ".png"), tinted));
        // The comparison reads the same x and y from both pictures, so a different size would put
        // it out of step or out of range.
        ASSERT_EQ(tinted.width, plain.width);
        ASSERT_EQ(tinted.height, plain.height);
        int worst = 0;
        for (int y = 0; y < plain.height; ++y)
            for (int x = 0; x < plain.width; ++x) {
                const unsigned char *p = plain.at(x, y), *t = tinted.at(x, y);
                // Partly transparent pixels at the rim are left out; only fully opaque ones are
                // compared.
                if (p[3] != 255) continue;
                // Each channel is expected to be plain * tint / 255 in whole numbers. A red of 200
                // under variant 1's 242 gives 48400 / 255 = 189, and its green, with a tint of 0,
                // must come out near 0.
                for (int ch = 0; ch < 3; ++ch)
                    worst = std::max(worst, std::abs(t[ch] - p[ch] * tints[n][ch] / 255));
            }
        // The largest error of a variant is reported once instead of one failure per pixel; two
        // steps of 255 leave room for rounding.
        EXPECT_LE(worst, 2) << "lips variant " << n;
    }
}

// Where one level shows a numbered item and another keeps a different file for the same choice, the
// two pictures are the same, so the girl looks alike in every level: eye colour 0 of the makeup level
// and the eyes every other level keeps; headpiece 0, seen only in the dress-up level, and the one a
// full figure wears for slot 0.
// WCAG relative luminance of an sRGB pixel.
double luminance(const unsigned char* p) {
    double sum = 0;
    const double weight[] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        const double c = p[i] / 255.0;
        sum += weight[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

TEST(AssetPack, TheQuitPopupsTitleReadsOnItsBand) {
    Rgba popup;
    ASSERT_TRUE(decodePng(kPack / "Exit_Popup.png", popup));
    // The title band runs along the top (51 points below the top edge at its middle), the title
    // centred on it: the band's own colour at its left end, the title's lightest pixel in the middle.
    const int row = popup.height - 51;
    const double band = luminance(popup.at(40, row));
    double title = 0;
    for (int x = popup.width / 2 - 60; x < popup.width / 2 + 60; ++x)
        for (int y = row - 12; y <= row + 12; ++y) title = std::max(title, luminance(popup.at(x, y)));
    const double contrast = (title + 0.05) / (band + 0.05);
    EXPECT_GE(contrast, 4.5) << "title luminance " << title << " on band luminance " << band;
}

// Where one level shows a numbered item and another keeps a different file for the same choice, the
// two pictures are the same, so the girl looks alike in every level: eye colour 0 of the makeup level
// and the eyes every other level keeps; headpiece 0, seen only in the dress-up level, and the one a
// full figure wears for slot 0.
TEST(AssetPack, ItemsShownUnderTwoNamesLookTheSame) {
    const std::pair<const char*, const char*> pairs[] = {{"MV_UseItem_4_0.png", "Girl_EyeBall.png"},
                                                         {"MV_UseItem_2_0.png", "MV_UseItem_2_4.png"}};
    for (const auto& [item, other] : pairs) {
        SCOPED_TRACE(item);
        Rgba a, b;
        ASSERT_TRUE(decodePng(kPack / item, a));
        ASSERT_TRUE(decodePng(kPack / other, b));
        // Sizes are compared first because the byte lists alone cannot tell a 2x8 picture from a
        // 4x4 one.
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        // An exact match of all bytes, including the colour stored under transparent pixels.
        EXPECT_TRUE(a.pixels == b.pixels);
    }
}

}  // namespace
