// The host bridge against a real JVM: the game library is loaded by the JVM, its static calls
// reach the stand-in activity class, and the activity's natives come back on other threads.
#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/jni/JniHost.h"
#include "engine/platform/HeadlessSession.h"
#include "engine/scene/Node.h"
#include "game/app/BridgeClass.h"
#include "game/app/Globals.h"
#include "host/ActivityHost.h"

namespace {

// One JVM per process (a JVM cannot be made twice); it loads the game library once.
JavaVM* theJvm() {
    // The lambda runs once, on the first call, and its result is kept even when it is null. A
    // failed start is therefore not tried again: each later test gets the same null and stops at
    // the first assertion in SetUp.
    static JavaVM* vm = [] {
        // Static because the option below holds a bare pointer into this string, which has to
        // outlive the lambda.
        static std::string classPath = std::string("-Djava.class.path=") + ROSELUNE_JNI_CLASSPATH;
        JavaVMOption options[1];
        options[0].optionString = classPath.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 1;
        args.options = options;
        // With JNI_FALSE an option the JVM does not recognise makes creation fail instead of being
        // passed over.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return (JavaVM*)nullptr;
        jclass probe = env->FindClass("org/roselune/game/BridgeProbe");
        jmethodID load =
            probe ? env->GetStaticMethodID(probe, "loadLibrary", "(Ljava/lang/String;)V") : nullptr;
        if (!load) return (JavaVM*)nullptr;
        jstring path = env->NewStringUTF(ROSELUNE_JNI_LIBRARY);
        env->CallStaticVoidMethod(probe, load, path);
        // A Java exception does not unwind C++ code; it stays pending on the thread until it is
        // looked for. ExceptionDescribe prints it and clears it, so the reason for a failed load
        // appears in the test output.
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            return (JavaVM*)nullptr;
        }
        return created;
    }();
    return vm;
}

class BridgeJvmTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(theJvm(), nullptr) << "the JVM did not start or could not load the game library";
        ASSERT_EQ(loadedJavaVM(), theJvm()) << "JNI_OnLoad did not hand over the VM";
        env_ = petal::JniHost::environment(theJvm());
        // The JVM and its static Java state outlast a single test, so the record is cleared here.
        // That lets a test compare the whole of recordedCalls() with its own calls.
        callJavaVoid("org/roselune/game/AppActivity", "clearCalls", "()V");
        petal::SessionOptions options;
        options.assetDirs = {ROSELUNE_TEST_ASSET_DIR};
        options.host = makeActivityHost();
        session_ = std::make_unique<petal::HeadlessSession>(std::move(options));
        log_ = std::make_unique<petal::LogCapture>(session_->engine().log());
        session_->startScene(petal::Scene::create());
        session_->frames(1);
    }
    void TearDown() override {
        // The capture was built on the log of the session's engine, so it goes before the session
        // that owns that engine.
        log_.reset();
        session_.reset();
    }

    void callJavaVoid(const char* cls, const char* method, const char* sig) {
        jclass c = env_->FindClass(cls);
        ASSERT_NE(c, nullptr);
        env_->CallStaticVoidMethod(c, env_->GetStaticMethodID(c, method, sig));
        ASSERT_FALSE(env_->ExceptionCheck());
        env_->DeleteLocalRef(c);
    }
    // Runs a BridgeProbe method that calls an activity native on a Java worker thread.
    void fromWorkerThread(const char* method, const char* sig, jvalue arg) {
        jclass c = env_->FindClass("org/roselune/game/BridgeProbe");
        ASSERT_NE(c, nullptr);
        // The A form takes its arguments as an array of jvalue, here an array of one. The same
        // helper can thus pass a float or a boolean, provided the caller fills the union member
        // that matches sig: f for "(F)V", z for "(Z)V".
        env_->CallStaticVoidMethodA(c, env_->GetStaticMethodID(c, method, sig), &arg);
        ASSERT_FALSE(env_->ExceptionCheck());
        env_->DeleteLocalRef(c);
    }
    std::string recordedCalls() {
        jclass c = env_->FindClass("org/roselune/game/AppActivity");
        auto text = static_cast<jstring>(env_->CallStaticObjectMethod(
            c, env_->GetStaticMethodID(c, "recordedCalls", "()Ljava/lang/String;")));
        const char* chars = env_->GetStringUTFChars(text, nullptr);
        // Copied before the release below, after which chars may no longer be read.
        std::string result(chars);
        env_->ReleaseStringUTFChars(text, chars);
        // This thread entered the JVM from native code, so no return to Java frees its local
        // references; they are deleted by hand.
        env_->DeleteLocalRef(text);
        env_->DeleteLocalRef(c);
        return result;
    }
    petal::KeyValueStore& store() { return session_->engine().store(); }

    // A JNIEnv belongs to one thread, so this one serves the test's thread and not the Java
    // workers.
    JNIEnv* env_ = nullptr;
    std::unique_ptr<petal::HeadlessSession> session_;
    std::unique_ptr<petal::LogCapture> log_;
};

TEST_F(BridgeJvmTest, EveryStaticCallReachesItsJavaMethodWithItsSignature) {
    BridgeClass::RequestFullScreenAd();
    BridgeClass::ShowFullScreenAd();
    BridgeClass::ShowRewardedVideo();
    BridgeClass::openURL();
    BridgeClass::saveToGallary("/sdcard/roselune.png");
    // Comparing the full text checks order and number as well as names: an extra, missing or
    // repeated call fails. The first line shows that the Java method's name can differ from that
    // of the C++ function.
    EXPECT_EQ(recordedCalls(),
              "requestNewInterstitial()V\n"
              "ShowFullScreenAd()V\n"
              "ShowRewardedVideo()V\n"
              "openURL()V\n"
              "saveToGallary(Ljava/lang/String;)V /sdcard/roselune.png");
    EXPECT_FALSE(env_->ExceptionCheck());
}

TEST_F(BridgeJvmTest, ShareAsksTheActivityOnceTheImageIsWritten) {
    BridgeClass::openShareDialog();
    EXPECT_TRUE(log_->contains(session_->writableDir() + "imageNameToSave.png"));
    EXPECT_EQ(recordedCalls(), "openShare()V");
}

TEST_F(BridgeJvmTest, MissingMethodOrClassIsSkippedWithNoPendingException) {
    petal::JniHost activity(theJvm(), AppActivityClassName);
    EXPECT_FALSE(activity.callStatic("noSuchMethod", "()V", {}));
    // A failed JNI lookup leaves a Java exception pending, and most JNI calls are not allowed
    // until it is cleared. callStatic must therefore clear it as well as return false.
    EXPECT_FALSE(env_->ExceptionCheck());
    // A known name with the wrong signature is a missing method too.
    EXPECT_FALSE(activity.callStatic("openURL", "(Ljava/lang/String;)V", {"x"}));
    EXPECT_FALSE(env_->ExceptionCheck());
    petal::JniHost nowhere(theJvm(), "org/roselune/game/NoSuchActivity");
    EXPECT_FALSE(nowhere.callStatic("openURL", "()V", {}));
    EXPECT_FALSE(env_->ExceptionCheck());
    // The next call still works.
    EXPECT_TRUE(activity.callStatic("openURL", "()V", {}));
    // One line for four attempts: the call with the wrong signature did not fall through to the
    // real openURL.
    EXPECT_EQ(recordedCalls(), "openURL()V");
}

TEST_F(BridgeJvmTest, ArgumentsThatDoNotMatchTheSignatureAreNotCalled) {
    // The JVM would read a string per parameter whatever it was given: too few is a crash.
    petal::JniHost activity(theJvm(), AppActivityClassName);
    const struct {
        const char* signature;
        std::vector<std::string> args;
    } kBad[] = {
        {"(Ljava/lang/String;)V", {}},
        {"(Ljava/lang/String;)V", {"a", "b"}},
        {"()V", {"stray"}},
        {"(I)V", {"1"}},
        {"(Ljava/lang/String;", {"a"}},
        {"(Ljava/lang/String;)I", {"a"}},
        {"", {}},
    };
    for (const auto& c : kBad) {
        SCOPED_TRACE(c.signature);
        EXPECT_FALSE(activity.callStatic("saveToGallary", c.signature, c.args));
        EXPECT_FALSE(env_->ExceptionCheck());
    }
    EXPECT_EQ(recordedCalls(), "");
    EXPECT_TRUE(activity.callStatic("saveToGallary", "(Ljava/lang/String;)V", {"/sdcard/x.png"}));
    EXPECT_EQ(recordedCalls(), "saveToGallary(Ljava/lang/String;)V /sdcard/x.png");
}

TEST_F(BridgeJvmTest, CallbacksRacingEnginesThatComeAndGoNeverReachAGoneOne) {
    // Host threads call every native without pause while engines are made, run a frame and
    // are destroyed, over and over: no post may reach an engine on its way out (under ASan a
    // use after free; in a release build an abort for a missing engine).
    log_.reset();
    session_.reset();
    jclass probe = env_->FindClass("org/roselune/game/BridgeProbe");
    ASSERT_NE(probe, nullptr);
    env_->CallStaticVoidMethod(probe, env_->GetStaticMethodID(probe, "startFlood", "(I)V"), jint(3));
    ASSERT_FALSE(env_->ExceptionCheck());
    int squeezed = 0;
    for (int round = 0; round < 300; ++round) {
        petal::SessionOptions options;
        options.assetDirs = {ROSELUNE_TEST_ASSET_DIR};
        options.host = makeActivityHost();
        petal::HeadlessSession session(std::move(options));
        session.startScene(petal::Scene::create());
        session.frames(round % 3);
        if (session.engine().store().getBool("isAdLoaded", false)) ++squeezed;
    }
    const jlong calls = env_->CallStaticLongMethod(probe, env_->GetStaticMethodID(probe, "stopFlood", "()J"));
    ASSERT_FALSE(env_->ExceptionCheck());
    env_->DeleteLocalRef(probe);
    EXPECT_GT(calls, 300) << "the natives ran throughout";
    EXPECT_GT(squeezed, 0) << "callbacks reached the engines that ran frames";
}

TEST_F(BridgeJvmTest, BannerFromAJavaThreadSqueezesTheSceneOnTheMainThread) {
    petal::Scene* scene = session_->runningScene();
    jvalue ratio;
    ratio.f = 0.9f;
    fromWorkerThread("scaleFromWorkerThread", "(F)V", ratio);
    // Queued: nothing has changed until the main thread's next frame.
    EXPECT_FALSE(store().getBool("isAdLoaded", false));
    EXPECT_FLOAT_EQ(store().getFloat("AdScaleRatio", 1.0f), 1.0f);
    session_->frames(1);
    EXPECT_TRUE(store().getBool("isAdLoaded", false));
    // The default is 0 here, so a missing key cannot pass for the stored 0.9.
    EXPECT_FLOAT_EQ(store().getFloat("AdScaleRatio", 0.f), 0.9f);
    EXPECT_TRUE(log_->contains("0.9"));
    session_->wait(0.25);
    // Halfway through the half second waited in all, the scale lies strictly between 1 and 0.9,
    // which shows a gradual squeeze and not a jump. Only the height changes; scaleX stays at 1.
    EXPECT_GT(scene->scaleY(), 0.9f);
    EXPECT_LT(scene->scaleY(), 1.0f);
    session_->wait(0.25);
    EXPECT_FLOAT_EQ(scene->scaleY(), 0.9f);
    EXPECT_FLOAT_EQ(scene->scaleX(), 1.0f);
}

TEST_F(BridgeJvmTest, RewardedVideoKeysFollowTheHostsResults) {
    // Both keys start as true so that the false values read after ShowRewardedVideo prove that the
    // call reset them.
    store().setBool("isVideoClosed", true);
    store().setBool("isVideoCompleted", true);
    BridgeClass::ShowRewardedVideo();
    EXPECT_FALSE(BridgeClass::checkRewardedVideoClosed());
    EXPECT_FALSE(BridgeClass::checkRewardedVideoCompleted());
    EXPECT_EQ(recordedCalls(), "ShowRewardedVideo()V");

    jvalue no, yes;
    no.z = JNI_FALSE;
    yes.z = JNI_TRUE;
    fromWorkerThread("videoClosedFromWorkerThread", "(Z)V", no);
    session_->frames(1);
    // The key was already false, so the log line is what shows that the native's result arrived.
    EXPECT_EQ(log_->count("RESULT == 0"), 1u);
    EXPECT_FALSE(BridgeClass::checkRewardedVideoClosed());

    fromWorkerThread("videoClosedFromWorkerThread", "(Z)V", yes);
    fromWorkerThread("videoCompletedFromWorkerThread", "(Z)V", yes);
    session_->frames(1);
    // Both natives were queued before a single frame, and that frame handles them both, with one
    // log line each.
    EXPECT_EQ(log_->count("RESULT == 1"), 2u);
    EXPECT_TRUE(BridgeClass::checkRewardedVideoClosed());
    EXPECT_TRUE(BridgeClass::checkRewardedVideoCompleted());
    // Persisted: a fresh read of the file sees them.
    store().reload();
    EXPECT_TRUE(store().getBool("isVideoClosed", false));
    EXPECT_TRUE(store().getBool("isVideoCompleted", false));
}

}  // namespace
