// SdlRenderBackend's fill pass: each list goes through planFill before it is drawn, so the
// renderer fills fewer pixels for the same picture (FillPass.h says what it changes).
#include "engine/desktop/SdlRenderBackend.h"

namespace petal {

const std::vector<DrawCommand>& SdlRenderBackend::planned(const DrawList& list, bool toWindow) {
    if (!fillPass_) {
        lastFill_ = {};
        return list.commands();
    }
    if (!toWindow) {
        lastFill_ = planFill(list.commands(), coverage_, nullptr, plan_);
        return plan_;
    }
    // The window's mapping as set for this frame; only the view inside the bars shows.
    WindowPixels w;
    w.sx = dest_.sx, w.sy = dest_.sy, w.originX = dest_.originX, w.originY = dest_.originY;
    const bool bars = dest_.scissor[2] > 0;
    w.viewX0 = bars ? float(dest_.scissor[0]) : 0.f;
    w.viewY0 = bars ? float(dest_.scissor[1]) : 0.f;
    w.viewX1 = bars ? float(dest_.scissor[0] + dest_.scissor[2]) : float(dest_.width);
    w.viewY1 = bars ? float(dest_.scissor[1] + dest_.scissor[3]) : float(dest_.height);
    lastFill_ = planFill(list.commands(), coverage_, &w, plan_);
    return plan_;
}

}  // namespace petal
