// Review pictures made from the finished pack: the contact sheet and scene mock-ups.
#pragma once
#include <string>

namespace assetgen {

// One PNG with every picture of the manifest and its name.
int writeContactSheet(const std::string& manifest, const std::string& packDir, const std::string& outPng);
// The pack's layers stacked where the game places them (girl close-up, full figure, scenes), one PNG each
// into outDir, so the layouts can be checked by eye.
int writeMockups(const std::string& packDir, const std::string& outDir);

}  // namespace assetgen
