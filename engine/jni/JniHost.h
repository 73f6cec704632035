#pragma once
// The host on a JVM: static methods of one Java class, looked up by name and JNI signature
// each time they are called. A missing class or method is skipped and leaves no Java exception
// pending, so the next JNI call from this thread still works.
#include <jni.h>

#include <string>

#include "engine/core/Host.h"

namespace petal {

class JniHost : public Host {
public:
    // classPath: the class in JNI form, e.g. "org/example/Activity".
    JniHost(JavaVM* vm, std::string classPath);
    // Calls a static void method whose arguments are all strings, one per stringArgs entry; a
    // signature that is not that, or that takes another number of strings, is not called.
    bool callStatic(std::string_view method, std::string_view signature,
                    const std::vector<std::string>& stringArgs) override;
    std::string_view name() const override { return "jni"; }
    const std::string& classPath() const { return classPath_; }

    // The calling thread's JNI environment, attaching the thread to the VM if it is not yet.
    static JNIEnv* environment(JavaVM* vm);

private:
    JavaVM* vm_;
    std::string classPath_;
};

}  // namespace petal
