#pragma once
// The game's global state. These are the only globals of the game; they live for the whole
// process and none of them is persisted, so every launch starts afresh.

// Sound switch: 1 = music and effects at full volume, 0 = both at the minimum.
extern int Music;
// Level 1..7 shown and started by the level select.
extern int whichLevel;
// Tall-screen layout flag; launch sets it and nothing clears it.
extern bool isIphone5;
// Audio id of the effect last started by playSFX (the spa level stores its own ids here too).
extern unsigned int SFX;
// Makeup and hair choices carried from level to level (slots 0..8 are used).
extern int makeupMaintain[20];
// JNI path of the host activity class on which the bridge looks up its static methods.
extern const char* AppActivityClassName;
