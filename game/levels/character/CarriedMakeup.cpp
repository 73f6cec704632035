/*
 * Puts earlier makeup choices onto a girl's layers through a table whose row s describes
 * makeupMaintain[s]; DressUp indexes the same rows, so their order must hold.
 */
#include "game/levels/character/CarriedMakeup.h"

#include "engine/scene/Sprite.h"
#include "game/app/Globals.h"

const std::array<MakeupSlot, kMakeupSlotCount> kMakeupSlots{{
    {1, &GirlRig::itemLayer1, SlotRestore::Retexture},
    {2, &GirlRig::itemLayer2, SlotRestore::ShowAndRetexture},
    {3, &GirlRig::itemLayer3, SlotRestore::ShowAndRetexture},
    {4, &GirlRig::girlEyeBall, SlotRestore::ShowAndRetexture},
    {5, &GirlRig::itemLayer5, SlotRestore::ShowAndRetexture},
    {6, &GirlRig::itemLayer6, SlotRestore::Retexture},
    {7, &GirlRig::itemLayer7, SlotRestore::ShowAndRetexture},
    // The lips are recoloured in the makeup level; later levels show the matching lip image.
    {8, &GirlRig::girlLips, SlotRestore::ShowAndRetexture},
    {9, &GirlRig::itemLayer9, SlotRestore::ShowOnly},
}};

void applyCarriedMakeup(GirlRig& rig) {
    for (int s = 0; s < kMakeupSlotCount; ++s) {
        const int n = makeupMaintain[s];
        if (n == 0) continue;
        const MakeupSlot& slot = kMakeupSlots[s];
        petal::Sprite* layer = rig.*slot.layer;
        // A null layer is skipped, and its choice stays in makeupMaintain.
        if (!layer) continue;
        // Slot 3 holding 2 makes girlEyeBall visible, gives it makeupItemFile(4, 2) and tags it 2;
        // slot 8 keeps its image.
        if (slot.restore != SlotRestore::Retexture) layer->setVisible(true);
        if (slot.restore != SlotRestore::ShowOnly) layer->setTexture(makeupItemFile(slot.item, n));
        layer->setTag(n);
    }
}
