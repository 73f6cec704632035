#include "engine/jni/JniHost.h"

#include <vector>

namespace petal {
namespace {
// Clears an exception a lookup or a call left behind; true if there was one.
bool clearPending(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// How many arguments a "(Ljava/lang/String;...)V" signature takes; -1 for any other signature,
// which this host cannot call (the JVM reads one argument per parameter, whatever it is given).
int stringParameters(std::string_view signature) {
    constexpr std::string_view kString = "Ljava/lang/String;";
    if (signature.size() < 3 || signature.front() != '(' || signature.substr(signature.size() - 2) != ")V")
        return -1;
    std::string_view params = signature.substr(1, signature.size() - 3);
    int count = 0;
    for (; !params.empty(); ++count) {
        if (params.substr(0, kString.size()) != kString) return -1;
        params.remove_prefix(kString.size());
    }
    return count;
}
}  // namespace

JniHost::JniHost(JavaVM* vm, std::string classPath) : vm_(vm), classPath_(std::move(classPath)) {}

JNIEnv* JniHost::environment(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    if (status == JNI_EDETACHED && vm->AttachCurrentThread(&env, nullptr) == JNI_OK)
        return static_cast<JNIEnv*>(env);
    return nullptr;
}

bool JniHost::callStatic(std::string_view method, std::string_view signature,
                         const std::vector<std::string>& stringArgs) {
    if (stringParameters(signature) != static_cast<int>(stringArgs.size())) return false;
    JNIEnv* env = environment(vm_);
    if (!env) return false;
    jclass cls = env->FindClass(classPath_.c_str());
    if (!cls) {
        clearPending(env);
        return false;
    }
    const std::string name(method), sig(signature);
    jmethodID id = env->GetStaticMethodID(cls, name.c_str(), sig.c_str());
    if (!id) {
        clearPending(env);
        env->DeleteLocalRef(cls);
        return false;
    }
    std::vector<jvalue> args(stringArgs.size());
    for (size_t i = 0; i < stringArgs.size(); ++i) args[i].l = env->NewStringUTF(stringArgs[i].c_str());
    env->CallStaticVoidMethodA(cls, id, args.empty() ? nullptr : args.data());
    // An exception thrown by the host method must not leak into the game's next JNI call.
    clearPending(env);
    for (jvalue& v : args) env->DeleteLocalRef(v.l);
    env->DeleteLocalRef(cls);
    return true;
}

}  // namespace petal
