#pragma once
// Sound off is not a pause: music keeps running and both volumes drop to the smallest
// positive normal float, so nothing is heard; sound on puts both back to full.
inline constexpr float kSilentVolume = 1.1754944e-38f;
inline constexpr float kFullVolume = 1.0f;

// Sets the music volume and the effects volume together.
void setSoundVolumes(float volume);
