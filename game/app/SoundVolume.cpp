/*
 * Gives music and effects one common volume, for muting and restoring.
 */
#include "game/app/SoundVolume.h"

#include "engine/core/Engine.h"

void setSoundVolumes(float volume) {
    petal::Audio& audio = petal::engine().audio();
    audio.setMusicVolume(volume);
    audio.setEffectsVolume(volume);
}
