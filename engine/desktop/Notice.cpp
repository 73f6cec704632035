#include "engine/desktop/Notice.h"

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"

namespace petal {

std::unique_ptr<Node> makeNotice(const std::string& text, const std::string& fontFile, Size canvas) {
    const float band = 72.f, margin = 24.f;
    auto notice = std::make_unique<LayerColor>(Color4B{40, 20, 40, 210}, Size(canvas.width, band));
    Label* label = notice->addChild(Label::create(text, fontFile, 26.f));
    label->setTextColor({255, 255, 255, 255});
    label->setDimensions(Size(canvas.width - 2 * margin, band));
    label->setAlignment(TextHAlign::Center, TextVAlign::Center);
    label->setOverflow(TextOverflow::Shrink);
    label->setPosition(canvas.width / 2, band / 2);
    return notice;
}

}  // namespace petal
