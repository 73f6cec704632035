#include "engine/scene/NodeServices.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/scene/RenderTexture.h"

namespace petal {

namespace {
// Set by the engine at its start and end, next to the engine context, and atomic like it.
std::atomic<NodeServices*> g_services{nullptr};
}  // namespace

NodeServices& nodeServices() {
    NodeServices* current = g_services.load();
    if (!current) {
        std::fputs("petal: no engine context exists\n", stderr);
        std::abort();
    }
    return *current;
}

void NodeServices::surfaceDrawn(RenderTexture& surface) { surface.flushPending(); }

bool hasNodeServices() { return g_services.load() != nullptr; }

NodeServices* installNodeServices(NodeServices* services) { return g_services.exchange(services); }

void restoreNodeServices(NodeServices* own, NodeServices* previous) {
    g_services.compare_exchange_strong(own, previous);
}

}  // namespace petal
