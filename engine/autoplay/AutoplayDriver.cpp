#include "engine/autoplay/AutoplayDriver.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/autoplay/ContactSheet.h"
#include "engine/core/Engine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"

namespace petal {

namespace {

std::string fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string padded(const std::string& s, size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

std::string screenOf(const Scene* scene) { return scene ? scene->screenName() : "(none)"; }

constexpr float kCaptionPoints = 18.f;
constexpr int kCaptionHeight = 26;  // pixels

}  // namespace

// One finger and the back key, queued into the engine for the next frame. A tap lifts the
// finger again at the next glance.
class AutoplayDriver::DriverHands : public Hands {
public:
    DriverHands(Engine& engine, uint64_t seed, bool& pictureWanted)
        : engine_(engine), rng_(seed), pictureWanted_(pictureWanted) {}

    void press(Vec2 p) override {
        if (down_) release();
        down_ = true;
        at_ = p;
        engine_.queueTouchBegan(p);
    }
    void move(Vec2 p) override {
        if (!down_) return;
        at_ = p;
        engine_.queueTouchMoved(p);
    }
    void release() override {
        if (!down_) return;
        down_ = false;
        liftSoon_ = false;
        engine_.queueTouchEnded(at_);
    }
    void tap(Vec2 p) override {
        press(p);
        liftSoon_ = true;
    }
    void back() override {
        engine_.queueKey(KeyCode::Back, true);
        engine_.queueKey(KeyCode::Back, false);
    }
    bool touching() const override { return down_; }
    void keepPicture() override { pictureWanted_ = true; }
    Vec2 aim(const SeenNode& node) override {
        // Somewhere in the middle half of the box, as a finger lands on a button.
        std::uniform_real_distribution<float> spread(-0.25f, 0.25f);
        const Rect& box = node.box();
        return {box.midX() + spread(rng_) * box.size.width, box.midY() + spread(rng_) * box.size.height};
    }

    // At each glance, before the policy looks: a tap's finger comes up.
    void liftAfterTap() {
        if (liftSoon_) release();
    }

private:
    Engine& engine_;
    std::mt19937_64 rng_;
    bool& pictureWanted_;
    bool down_ = false, liftSoon_ = false;
    Vec2 at_;
};

AutoplayDriver::AutoplayDriver(Engine& engine, std::unique_ptr<Autoplayer> player, AutoplayOptions options)
    : engine_(engine), player_(std::move(player)), options_(std::move(options)) {
    hands_ = std::make_unique<DriverHands>(engine_, options_.seed, pictureWanted_);
    if (!player_) finish(kStuck, "there is no player for this program");
}

AutoplayDriver::~AutoplayDriver() = default;

void AutoplayDriver::say(const std::string& line) {
    if (options_.print) {
        options_.print(line);
        return;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void AutoplayDriver::beforeFrame() {
    if (finished_) return;
    if (engine_.director().isEnded()) {
        finish(kStuck, "the game ended on " + screen_ + " before the story was done");
        return;
    }
    Scene* running = engine_.director().runningScene();
    if (running != scene_) screenChanged(running);

    const double now = engine_.clock();
    if (now + 1e-9 < nextGlance_) return;
    nextGlance_ = now + kGlanceInterval;

    const bool fading = engine_.director().isInTransition();
    if (player_->storyDone() && !fading) {
        // The last screen is shown whole before the run ends, for its picture.
        if (!pictureTaken_ && !pictureDue_ && !options_.shotsDir.empty()) {
            pictureDue_ = true;
            return;
        }
        if (pictureDue_) return;
        finish(0, "");
        return;
    }
    // Counted in played time: a game paused in the background is not stuck.
    if (const double played = engine_.gameTime() - enteredPlayedAt_; played > options_.screenLimit) {
        finish(kStuck, "stuck on " + screen_ + " after " + fixed(played, 1) +
                           " s of game time: waiting for " +
                           (policy_ ? policy_->waitingFor() : std::string("the screen to change")));
        return;
    }
    hands_->liftAfterTap();
    if (!fading && !options_.shotsDir.empty() && !pictureTaken_)
        pictureDue_ = true;  // the screen as it opens
    if (!policy_) return;
    sight_.glance(running, screen_, now, fading, engine_.director().designSize());
    pictureWanted_ = false;
    policy_->look(sight_, *hands_);
    if (pictureWanted_ && !options_.shotsDir.empty()) pictureDue_ = true;
}

void AutoplayDriver::afterFrame() {
    if (!pictureDue_) return;
    pictureDue_ = false;
    pictureTaken_ = true;
    Image frame = engine_.renderer().readFrame();
    if (!frame.empty()) screenPicture_ = std::move(frame);
}

void AutoplayDriver::screenChanged(Scene* scene) {
    if (scene_) endScreen();
    scene_ = scene;
    screen_ = screenOf(scene);
    enteredAt_ = engine_.clock();
    enteredPlayedAt_ = engine_.gameTime();
    nextGlance_ = enteredAt_;
    pictureTaken_ = pictureDue_ = false;
    screenPicture_ = {};
    policy_ = scene ? player_->screenStarted(screen_) : nullptr;
}

void AutoplayDriver::endScreen() {
    const double now = engine_.clock();
    say("autoplay " + padded(fixed(enteredAt_, 2) + " s", 10) + padded(screen_, 15) +
        padded(fixed(now - enteredAt_, 1) + " s", 9) +
        (policy_ ? policy_->didWhat() : std::string("watched")));
    if (!options_.shotsDir.empty()) pictures_.push_back({screen_, std::move(screenPicture_)});
    screenPicture_ = {};
}

void AutoplayDriver::finish(int status, const std::string& why) {
    if (finished_) return;
    if (scene_) endScreen();
    scene_ = nullptr;
    finished_ = true;
    status_ = status;
    hands_->release();
    if (!why.empty()) say("autoplay: " + why);
    if (player_) {
        const std::string summary = player_->summary();
        if (!summary.empty()) say("autoplay: " + summary);
    }
    if (!options_.shotsDir.empty()) writePictures();
}

void AutoplayDriver::writePictures() {
    std::error_code ec;
    std::filesystem::create_directories(options_.shotsDir, ec);
    const std::string dir = options_.shotsDir + (options_.shotsDir.back() == '/' ? "" : "/");
    std::vector<const Image*> sheet, captionsShown;
    std::vector<Image> captions;
    captions.reserve(pictures_.size());
    int index = 0;
    for (const Picture& p : pictures_) {
        ++index;
        if (p.image.empty()) continue;
        char name[16];
        std::snprintf(name, sizeof name, "%02d-", index);
        std::string error;
        if (!encodePng(p.image, dir + name + p.screen + ".png", &error)) {
            say("autoplay: cannot write " + dir + name + p.screen + ".png: " + error);
            if (status_ == 0) status_ = 1;
            continue;
        }
        sheet.push_back(&p.image);
        captions.push_back(caption(std::string(name) + p.screen));
    }
    for (const Image& c : captions) captionsShown.push_back(c.empty() ? nullptr : &c);
    if (sheet.empty()) {
        say("autoplay: no pictures (this renderer draws none)");
        return;
    }
    const std::string sheetPath = dir + "contact-sheet.png";
    std::string error;
    if (encodePng(makeContactSheet(sheet, {}, captionsShown), sheetPath, &error)) {
        say("autoplay: contact sheet " + sheetPath);
    } else {
        say("autoplay: cannot write " + sheetPath + ": " + error);
        if (status_ == 0) status_ = 1;
    }
}

}  // namespace petal

namespace petal {

// The caption under a thumbnail: the picture's number and screen, drawn by the renderer in the
// player's font into a small surface.
Image AutoplayDriver::caption(const std::string& text) {
    const std::string font = player_ ? player_->captionFont() : std::string();
    if (font.empty() || !engine_.renderer().drawsPixels()) return {};
    Label label(text, font, kCaptionPoints);
    label.setTextColor({255, 255, 255, 255});
    label.setAnchorPoint({0.f, 0.f});
    label.setPosition({4.f, 3.f});
    RenderTexture surface(ContactSheetLayout{}.thumbWidth, kCaptionHeight);
    surface.beginWithClear(0, 0, 0, 0);
    surface.drawNode(&label);
    surface.end();
    return engine_.renderer().readTarget(*surface.texture());
}

}  // namespace petal
