/*
 * Starting values of the shared globals: sound on, level 1.
 */
#include "game/app/Globals.h"

int Music = 1;
int whichLevel = 1;
bool isIphone5 = false;
unsigned int SFX = 0;
int makeupMaintain[20] = {};
const char* AppActivityClassName = "org/roselune/game/AppActivity";
