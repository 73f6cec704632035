// The native methods of the host activity class, exported under the JNI naming rule for
// org.roselune.game.AppActivity (the class AppActivityClassName names). The host may call
// them from any thread: each queues its work for the game's main thread, next frame.
#include <jni.h>

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/jni/JniHost.h"
#include "game/app/BridgeClass.h"
#include "game/app/Globals.h"
#include "host/ActivityHost.h"

namespace {
// Written once by JNI_OnLoad, read by whoever makes the engine's host.
std::atomic<JavaVM*> loadedVm{nullptr};
}  // namespace

JavaVM* loadedJavaVM() { return loadedVm.load(); }

std::unique_ptr<petal::Host> makeActivityHost() {
    if (JavaVM* vm = loadedJavaVM()) return std::make_unique<petal::JniHost>(vm, AppActivityClassName);
    return std::make_unique<petal::LoggingHost>();
}

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    loadedVm.store(vm);
    return JNI_VERSION_1_6;
}

// Callbacks that arrive while no engine runs (before it exists, after it ended) have nowhere
// to go and are dropped; one that races the engine's end never reaches a destroyed engine.
JNIEXPORT void JNICALL Java_org_roselune_game_AppActivity_callScaleMyView(JNIEnv*, jclass, jfloat ratio) {
    BridgeClass::postScaleMyView(ratio);
}

JNIEXPORT void JNICALL Java_org_roselune_game_AppActivity_callSetRewardedVideoClosed(JNIEnv*, jclass,
                                                                                     jboolean result) {
    BridgeClass::postSetRewardedVideoClosed(result == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_org_roselune_game_AppActivity_callSetRewardedVideoCompleted(JNIEnv*, jclass,
                                                                                        jboolean result) {
    BridgeClass::postSetRewardedVideoCompleted(result == JNI_TRUE);
}

}  // extern "C"
