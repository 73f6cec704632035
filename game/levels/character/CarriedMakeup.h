#pragma once
// The meaning of the makeupMaintain slots, and how a freshly built girl takes on the makeup
// chosen in earlier levels.
#include <array>

#include "game/levels/character/GirlRig.h"

namespace petal {
class Sprite;
}

enum class SlotRestore {
    Retexture,         // the layer always shows; a choice only changes its image
    ShowAndRetexture,  // the layer is shown with the chosen image
    ShowOnly,          // the layer has one image; a choice switches it on
};

struct MakeupSlot {
    int item;                        // makeup item number, names its images
    petal::Sprite* GirlRig::*layer;  // the rig layer the slot drives
    SlotRestore restore;
};

// Slots 0 to 8 of makeupMaintain; the other slots are never used.
inline constexpr int kMakeupSlotCount = 9;
extern const std::array<MakeupSlot, kMakeupSlotCount> kMakeupSlots;

// For each used slot holding a choice n other than 0, shows variant n on its layer and tags
// the layer with n. Slot 0 everywhere leaves the build-time look.
void applyCarriedMakeup(GirlRig& rig);
