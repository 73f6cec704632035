/*
 * Stores where a touch ended in layer space, then logs that point under a running number from 0.
 */
#include "game/screens/ScreenInput.h"

#include "game/screens/TouchLayer.h"

void logTouchEnd(int& logCount, petal::Vec2 touchPoint) {
    petal::engine().log().printf("pos[%d]=Vec2(%0.2f,%0.2f);", logCount, touchPoint.x, touchPoint.y);
    ++logCount;
}

void TouchLayer::onTouchEnded(const petal::Touch& touch) {
    keepTouchPoint(touch);
    logTouchEnd(logCount, touchPoint);
}
