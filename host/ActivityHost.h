#pragma once
// The game library's side of the host activity: the JavaVM handed over when the JVM loads
// the library, and the bridge host that calls the activity class named by AppActivityClassName.
#include <jni.h>

#include <memory>

#include "engine/core/Host.h"

// The VM that loaded this library (null until JNI_OnLoad has run).
JavaVM* loadedJavaVM();
// A host calling the static methods of the activity class on the loaded VM; the logging
// desktop host when no VM has loaded the library.
std::unique_ptr<petal::Host> makeActivityHost();
