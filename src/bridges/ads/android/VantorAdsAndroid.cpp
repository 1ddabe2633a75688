/*
 * Forwards advert operations to a Java SDK object, finding each Java method by name through one
 * shared JavaCalls. The constructor takes the class loader from the activity, loads the SDK class
 * with it, fetches the instance and binds the listener's handler. If any of that fails,
 * vantorAdsInstance ends up null. The helpers call, ask and text test that pointer before touching
 * Java, so without the SDK operations do nothing and answers are false or empty. The start methods
 * go through start, which hands over a listener before the SDK begins its work.
 */
#include "bridges/ads/android/VantorAdsAndroid.h"

#include <nlohmann/json.hpp>

#include "bridges/ads/android/VantorAdsListenerProxy.h"
#include "engine/Log.h"

namespace VantorAdsSDK {
namespace {
using A = JavaCalls;

// getClassLoader belongs to java.lang.Class, so its id is looked up on the class of the object's
// class. For an activity, objectClass is the activity's own class and classClass is
// java.lang.Class. The loader comes back as a local reference, which the caller has to delete.
jobject classLoaderOf(JNIEnv* env, jobject object) {
  jclass objectClass = env->GetObjectClass(object);
  jclass classClass = env->GetObjectClass(objectClass);
  jobject loader =
      env->CallObjectMethod(objectClass, env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;"));
  env->DeleteLocalRef(classClass);
  env->DeleteLocalRef(objectClass);
  return loader;
}
}  // namespace

VantorAdsAndroid::VantorAdsAndroid(JavaVM* vm, jobject currentActivity) : mCalls(std::make_unique<JavaCalls>(vm)) {
  JNIEnv* env = mCalls->env();
  // A reference passed in by Java may be valid only until the native call returns, while the start
  // methods pass the activity on much later, so a global one is kept.
  activity = env->NewGlobalRef(currentActivity);
  // The app's classes are seen through its own class loader, whichever thread this runs on.
  jobject loader = classLoaderOf(env, activity);
  jclass sdkClass = mCalls->loadClass(loader, "com.vnt.ads.VantorAds");
  if (sdkClass) {
    // The instance comes back as a global reference of its own, so the class reference can be
    // released right after.
    vantorAdsInstance = mCalls->callObject(sdkClass, "getInstance", {}, true);
    env->DeleteGlobalRef(sdkClass);
  }
  // bind runs only when there is an instance. If binding fails, the instance is dropped as well,
  // since a started SDK would have no listener to report to. That one null pointer then turns off
  // every forwarded operation.
  if (!vantorAdsInstance || !VantorAdsListenerProxy::bind(*mCalls, loader)) {
    Log::warning("VantorAdsSDK Android: the SDK is missing; adverts stay off");
    if (vantorAdsInstance) env->DeleteGlobalRef(vantorAdsInstance);
    vantorAdsInstance = nullptr;
  } else {
    Log::write("VantorAdsSDK Android VantorAdsAndroid Version:", text("ver"));
  }
  // Both the SDK class and the listener classes are loaded through this loader, so it is released
  // only after bind has run.
  env->DeleteLocalRef(loader);
}

// Members are destroyed after this body has run, so mCalls can still supply the environment needed
// to delete the two global references.
VantorAdsAndroid::~VantorAdsAndroid() {
  JNIEnv* env = mCalls->env();
  if (vantorAdsInstance) env->DeleteGlobalRef(vantorAdsInstance);
  if (activity) env->DeleteGlobalRef(activity);
}

void VantorAdsAndroid::call(const char* name, const Arguments& args) {
  if (vantorAdsInstance) mCalls->callVoid(vantorAdsInstance, name, args);
}

// A missing SDK answers false, which callers cannot tell from a Java method that returned false.
bool VantorAdsAndroid::ask(const char* name) { return vantorAdsInstance && mCalls->callBoolean(vantorAdsInstance, name); }

std::string VantorAdsAndroid::text(const char* name) {
  return vantorAdsInstance ? mCalls->callString(vantorAdsInstance, name) : std::string();
}

// The listener goes first so that reports caused by the start method, such as onSdkInitialized,
// already have somewhere to go. Each start makes a new proxy.
void VantorAdsAndroid::start(const char* name, const Arguments& args) {
  if (!vantorAdsInstance) return;
  jobject proxy = VantorAdsListenerProxy::create(*mCalls);
  // The SDK keeps the listener; our reference to it can go once it has been handed over.
  call("setListener", {A::object(proxy)});
  if (proxy) mCalls->env()->DeleteGlobalRef(proxy);
  call(name, args);
}

void VantorAdsAndroid::startWaterfallMode(const std::string& appId, const std::string& secret,
                                          const std::string& clientVersion, bool initializeAdjust) {
  // This has to come before start: the secret is an argument of the Java call, and an exception
  // from that call could repeat it in the text that is logged.
  mCalls->keepUnsaid(secret);
  // The Java method is found by its name and the kinds of its arguments, here object, text, text,
  // text, boolean. Changing a kind looks for another overload, while swapping two texts still
  // resolves and passes the values in the wrong places.
  start("startWaterfallMode", {A::object(activity), A::text(appId), A::text(secret), A::text(clientVersion),
                               A::boolean(initializeAdjust)});
}

void VantorAdsAndroid::setAdapterPlacementId(const std::string& adapter, const std::string& video,
                                             const std::string& image) {
  call("setAdapterPlacementId", {A::text(adapter), A::text(video), A::text(image)});
}

void VantorAdsAndroid::startRTBMode(const std::string& appId, const std::string& clientVersion, bool initializeAdjust) {
  start("startRTBMode", {A::object(activity), A::text(appId), A::text(clientVersion), A::boolean(initializeAdjust)});
}

void VantorAdsAndroid::startMixedMode(const std::string& appId, const std::string& secret,
                                      const std::string& clientVersion, bool initializeAdjust) {
  mCalls->keepUnsaid(secret);
  start("startMixedMode", {A::object(activity), A::text(appId), A::text(secret), A::text(clientVersion),
                           A::boolean(initializeAdjust)});
}

void VantorAdsAndroid::setDebugEnabled(bool debugEnabled, const std::string& androidId, const std::string& GAID) {
  call("setDebugEnabled", {A::boolean(debugEnabled), A::text(androidId), A::text(GAID)});
}

// The quoted names in these forwards are looked up at run time, so a misspelt one still compiles
// and shows only when the call is made.
void VantorAdsAndroid::reload() { call("reload"); }
bool VantorAdsAndroid::isInitialized() { return ask("isInitialized"); }
void VantorAdsAndroid::checkAdapter() { call("checkAdapter"); }
std::string VantorAdsAndroid::getCustomParameter1() { return text("getCustomParameter1"); }
std::string VantorAdsAndroid::getCustomParameter2() { return text("getCustomParameter2"); }
std::string VantorAdsAndroid::getCustomParameter3() { return text("getCustomParameter3"); }
std::string VantorAdsAndroid::getCustomParameter4() { return text("getCustomParameter4"); }
bool VantorAdsAndroid::checkUpdate() { return ask("checkUpdate"); }
bool VantorAdsAndroid::checkRestart() { return ask("checkRestart"); }
void VantorAdsAndroid::rewardedVideoRequest(const std::string& displayId) {
  call("rewardedVideoRequest", {A::text(displayId)});
}
void VantorAdsAndroid::interstitialRequest(const std::string& displayId) {
  call("interstitialRequest", {A::text(displayId)});
}
bool VantorAdsAndroid::isRewardedVideoReady() { return ask("isRewardedVideoReady"); }
void VantorAdsAndroid::rewardedVideoShow(const std::string& displayId) { call("rewardedVideoShow", {A::text(displayId)}); }
bool VantorAdsAndroid::isInterstitialReady() { return ask("isInterstitialReady"); }
void VantorAdsAndroid::interstitialShow(const std::string& displayId) { call("interstitialShow", {A::text(displayId)}); }
void VantorAdsAndroid::setAdjustAccountUid(const std::string& accoutUid) {
  call("setAdjustAccountUid", {A::text(accoutUid)});
}
std::string VantorAdsAndroid::getAdjustAttributionNetwork() { return text("getAdjustAttributionNetwork"); }
void VantorAdsAndroid::userAlive() { call("userAlive"); }
void VantorAdsAndroid::fixUnexpectedShutdown() { call("fixUnexpectedShutdown"); }
std::string VantorAdsAndroid::getRewardedVideoReadyInfo() { return text("getRewardedVideoReadyInfo"); }
std::string VantorAdsAndroid::getInterstitialReadyInfo() { return text("getInterstitialReadyInfo"); }

// "sdk" is also false when the SDK's class was found but the listener could not be bound, because
// the constructor clears the instance then. No Java call is made here.
nlohmann::json VantorAdsAndroid::dumpState() const {
  return {{"form", "android"}, {"sdk", vantorAdsInstance != nullptr}};
}
}  // namespace VantorAdsSDK
