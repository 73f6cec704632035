#include "engine/desktop/WindowSize.h"

#include <algorithm>
#include <cmath>

#include "engine/desktop/CommandLine.h"
#include "engine/platform/AppInfo.h"

namespace petal {

namespace {

constexpr float kMinimumShare = 0.5f;                      // of the shape, at the screen's density
constexpr float kFrameRoomX = 0.95f, kFrameRoomY = 0.92f;  // of the usable area, for the window's frame

Size floorSize(Size s) { return Size(std::floor(s.width), std::floor(s.height)); }

}  // namespace

Size defaultWindowSize(const LaunchOptions& options, const AppInfo& info) {
    const Size portrait = info.defaultWindow;
    if (portrait.width <= 0.f || portrait.height <= 0.f) return options.canvas();
    return options.landscape ? Size(portrait.height, portrait.width) : portrait;
}

Size capKeepingShape(Size size, Size limit) {
    if (size.width <= 0.f || size.height <= 0.f) return size;
    float s = 1.f;
    if (limit.width > 0.f) s = std::min(s, limit.width / size.width);
    if (limit.height > 0.f) s = std::min(s, limit.height / size.height);
    return s < 1.f ? floorSize(Size(size.width * s, size.height * s)) : size;
}

WindowSizes chooseWindowSize(Size shape, Size asked, const ScreenArea& screen) {
    const float density = std::max(1.f, screen.density);
    WindowSizes out;
    const bool askedFor = asked.width > 0.f && asked.height > 0.f;
    // An asked window's own orientation decides the minimum's.
    if (askedFor && (asked.width > asked.height) != (shape.width > shape.height))
        shape = Size(shape.height, shape.width);
    out.minimum = capKeepingShape(
        floorSize(Size(shape.width * kMinimumShare * density, shape.height * kMinimumShare * density)),
        screen.usable);
    if (askedFor) {
        // Each side raised to the minimum keeps the orientation: the minimum is longer along it.
        const Size raised(std::max(asked.width, out.minimum.width),
                          std::max(asked.height, out.minimum.height));
        out.size = capKeepingShape(raised, screen.display);
        return out;
    }
    const Size room(screen.usable.width * kFrameRoomX, screen.usable.height * kFrameRoomY);
    out.size = capKeepingShape(floorSize(Size(shape.width * density, shape.height * density)), room);
    out.size =
        Size(std::max(out.size.width, out.minimum.width), std::max(out.size.height, out.minimum.height));
    return out;
}

}  // namespace petal
