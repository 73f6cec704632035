#pragma once
// The process-wide workarounds the renderer needs; the driver ones are SdlRenderBackend's
// members. All of them, with their reasons, are in SdlWorkarounds.cpp.

namespace petal {

// Once, before the first image: large heap blocks get mappings of their own (glibc).
void giveLargeBlocksMappingsOfTheirOwn();
// Hands the heap's free pages back to the system (glibc), after images were released.
void giveFreedHeapBack();

}  // namespace petal
