#include "game/screens/ScreenInput.h"

void logTouchEnd(int& logCount, petal::Vec2 touchPoint) {
    petal::engine().log().printf("pos[%d]=Vec2(%0.2f,%0.2f);", logCount, touchPoint.x, touchPoint.y);
    ++logCount;
}
