#pragma once
// The quit confirmation over the main menu: no closes it, yes ends the program.
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/core/Events.h"
#include "engine/scene/Layer.h"

namespace petal {
class LayerColor;
class Sprite;
}  // namespace petal

class ExitPopup : public petal::Layer {
public:
    // A new popup layer (members zeroed); the main menu adds it with z 1000 and tag 333.
    static std::unique_ptr<ExitPopup> create();
    bool init() override;
    // Installs the touch and key listeners (not kept, no swallowing).
    void setTouchRegister();

    bool onTouchBegan(const petal::Touch& touch);
    void onTouchMoved(const petal::Touch& touch);

    petal::Vec2 touchPoint;
    petal::LayerColor* dimVeil = nullptr;
    petal::Sprite* popupPanel = nullptr;
    petal::Sprite* noButton = nullptr;
    petal::Sprite* yesButton = nullptr;

private:
    bool hitInPanel(petal::Sprite* button) const;
};
