#pragma once
// Which images a renderer keeps on the GPU. Those the running scenes hold stay; of the rest, the
// most recently drawn stay up to a budget and the others are released (and uploaded again if
// drawn). A scene change lets the last scene's images go at once, so two scenes' images are
// never held together; between changes a sweep every kSweepFrames releases those unseen as long.
// Plain bookkeeping that the renderer asks: it holds the renderer's handles, never pixels.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace petal {

// What the engine knows of its scenes, asked when a scene change is noticed or a sweep runs.
class ScenesOnShow {
public:
    virtual ~ScenesOnShow() = default;
    // The scene drawn (compared, never dereferenced): another one than last time is a change.
    virtual const void* shownScene() const = 0;
    // Adds the id of every texture the running and the shown scene hold, drawn or not.
    virtual void collectHeldTextures(std::unordered_set<uint64_t>& ids) const = 0;
};

class TextureResidency {
public:
    static constexpr uint64_t kSweepFrames = 60;  // how often, and how long unseen, before an image may go

    // One image the renderer made: its handle (null: the image cannot be shown, remembered so
    // it is not tried again), its size as uploaded, the frame it was last drawn in, and its
    // pixels a point: the density uploaded and the one asked for (TextureDensity.h).
    struct Resident {
        void* handle = nullptr;
        size_t bytes = 0;
        uint64_t lastFrame = 0;
        int density = 1, asked = 1;
    };

    // Without scenes (a renderer driven by hand) nothing is ever released by the policy.
    void setScenes(const ScenesOnShow* scenes) { scenes_ = scenes; }
    void setBudget(size_t bytes) { budget_ = bytes; }

    Resident* find(uint64_t id) {
        auto it = residents_.find(id);
        return it == residents_.end() ? nullptr : &it->second;
    }
    const Resident* find(uint64_t id) const { return const_cast<TextureResidency*>(this)->find(id); }
    void add(uint64_t id, const Resident& r) { residents_[id] = r; }
    void remove(uint64_t id) { residents_.erase(id); }
    const std::unordered_map<uint64_t, Resident>& residents() const { return residents_; }
    size_t bytes() const;

    // The images to upload again when the output asks for `density`: those of another density
    // than the densest picture at or below it. An image found no denser than d when a denser
    // one was asked for keeps serving every density from d to what was asked.
    std::vector<uint64_t> atAnotherDensity(int density) const;

    // Whether another scene is shown than at the last call; asked once a frame, before drawing.
    bool shownSceneChanged();

    struct Sweep {
        bool ran = false;               // a scene change or a sweep frame, with scenes to ask
        std::vector<uint64_t> release;  // images to release
    };
    // What to release in `frame`: after a scene change every image the scenes do not hold may
    // go, otherwise (every kSweepFrames) only those unseen for kSweepFrames; of those, the most
    // recently drawn stay within the budget.
    Sweep sweep(uint64_t frame, bool sceneChanged) const;

private:
    const ScenesOnShow* scenes_ = nullptr;
    size_t budget_ = size_t(2) << 20;
    std::unordered_map<uint64_t, Resident> residents_;  // by Texture::id
    const void* shownScene_ = nullptr;
};

}  // namespace petal
