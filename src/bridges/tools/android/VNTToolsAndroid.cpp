/*
 * Calls static Java methods through JNI. The constructor finds the class loader and three classes
 * once and keeps them as global references. Each service then fetches the JNIEnv of its own
 * thread, checks ready(), looks up its method by name and signature, calls it and clears any
 * exception. When a step fails, the two text services return the base class's answer and the other
 * two do nothing.
 */
#include "bridges/tools/android/VNTToolsAndroid.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"

namespace VantorTools {
namespace {
constexpr const char* kCountryCodeClass = "com.vantor.tools.CountryCode";
constexpr const char* kAddressClass = "com.vantor.tools.Address";
constexpr const char* kToolsClass = "com.vantor.tools.Tools";

// Logs and clears a pending Java exception; true when there was one.
bool failed(JNIEnv* env, const char* during) {
  // JNI forbids most calls while an exception is pending, so it has to be cleared before the
  // caller goes on.
  if (!env->ExceptionCheck()) return false;
  env->ExceptionDescribe();
  env->ExceptionClear();
  Log::write("VantorTools Android: ", during, " threw; answering as without the plug-in");
  return true;
}
}  // namespace

VNTToolsAndroid::VNTToolsAndroid(JavaVM* vm, jobject activity) : mVm(vm) {
  JNIEnv* e = env();
  if (!e || !activity) {
    Log::write("VantorTools Android: no Java environment or activity; answering as without the plug-in");
    return;
  }
  jclass activityClass = e->GetObjectClass(activity);
  jmethodID contextOf = e->GetMethodID(activityClass, "getApplicationContext", "()Landroid/content/Context;");
  jobject context = contextOf ? e->CallObjectMethod(activity, contextOf) : nullptr;
  // Leaving early keeps the remaining members null, so ready() stays false and every service takes
  // its fallback.
  if (failed(e, "getApplicationContext") || !context) return;
  // A local reference is valid only for the current thread and native call, so whatever a member
  // keeps is made global and released in the destructor.
  mContext = e->NewGlobalRef(context);
  // FindClass() is enough for java.lang classes, which any loader can find; the app's own classes
  // go through mLoader.
  jmethodID loaderOf = e->GetMethodID(e->FindClass("java/lang/Class"), "getClassLoader", "()Ljava/lang/ClassLoader;");
  jobject loader = e->CallObjectMethod(e->GetObjectClass(context), loaderOf);
  if (failed(e, "getClassLoader") || !loader) return;
  mLoader = e->NewGlobalRef(loader);
  mCountryCode = loadClass(e, kCountryCodeClass);
  mAddress = loadClass(e, kAddressClass);
  mTools = loadClass(e, kToolsClass);
}

VNTToolsAndroid::~VNTToolsAndroid() {
  JNIEnv* e = env();
  if (!e) return;
  // Any of these is null when the constructor stopped early or a class was not found.
  for (jobject held : {mContext, mLoader, static_cast<jobject>(mCountryCode), static_cast<jobject>(mAddress),
                       static_cast<jobject>(mTools)})
    if (held) e->DeleteGlobalRef(held);
}

JNIEnv* VNTToolsAndroid::env() const {
  if (!mVm) return nullptr;
  void* found = nullptr;
  // A JNIEnv belongs to one thread, so it is fetched for each call instead of being stored. A
  // thread unknown to the Java VM is attached first; any other GetEnv() error ends in a null
  // result.
  if (mVm->GetEnv(&found, JNI_VERSION_1_6) == JNI_EDETACHED &&
      mVm->AttachCurrentThread(reinterpret_cast<void**>(&found), nullptr) != JNI_OK)
    return nullptr;
  return static_cast<JNIEnv*>(found);
}

jclass VNTToolsAndroid::loadClass(JNIEnv* e, const char* dottedName) {
  // ClassLoader.loadClass() takes names with dots, unlike FindClass(), which takes slashes.
  jmethodID load = e->GetMethodID(e->FindClass("java/lang/ClassLoader"), "loadClass",
                                  "(Ljava/lang/String;)Ljava/lang/Class;");
  jstring name = e->NewStringUTF(dottedName);
  auto found = static_cast<jclass>(e->CallObjectMethod(mLoader, load, name));
  e->DeleteLocalRef(name);
  if (failed(e, dottedName) || !found) {
    Log::write("VantorTools Android: no class ", dottedName);
    return nullptr;
  }
  return static_cast<jclass>(e->NewGlobalRef(found));
}

jmethodID VNTToolsAndroid::method(JNIEnv* e, jclass owner, const char* className, const char* name,
                                  const char* signature) {
  if (!owner) return nullptr;
  jmethodID found = e->GetStaticMethodID(owner, name, signature);
  // A failed lookup raises NoSuchMethodError as well as returning null, so failed() must clear it
  // before the next JNI call.
  if (failed(e, name) || !found) {
    Log::write("VantorTools Android: ", className, " has no static ", name, signature);
    return nullptr;
  }
  return found;
}

std::optional<std::string> VNTToolsAndroid::answer(JNIEnv* e, jobject text, const char* during) {
  // The exception is checked first, because the returned reference means nothing after a throw.
  if (failed(e, during) || !text) return std::nullopt;
  const char* chars = e->GetStringUTFChars(static_cast<jstring>(text), nullptr);
  std::string value = chars ? chars : "";
  // value holds its own copy by now, so the Java characters and the reference can both be given
  // back. On a natively attached thread, local references would otherwise pile up until it
  // detaches.
  if (chars) e->ReleaseStringUTFChars(static_cast<jstring>(text), chars);
  e->DeleteLocalRef(text);
  return value;
}

std::string VNTToolsAndroid::GetCountryCode() {
  JNIEnv* e = env();
  if (!e || !ready()) return VNTToolsBridge::GetCountryCode();
  jmethodID call = method(e, mCountryCode, kCountryCodeClass, "GetCountryCode", "(Landroid/content/Context;)Ljava/lang/String;");
  if (!call) return VNTToolsBridge::GetCountryCode();
  std::optional<std::string> answered = answer(e, e->CallStaticObjectMethod(mCountryCode, call, mContext), "GetCountryCode");
  if (!answered) return VNTToolsBridge::GetCountryCode();
  std::string code = *answered;
  // "DE" from Java is returned as "de". The parameter is an unsigned char because tolower() is
  // undefined for negative values other than EOF.
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
  return code;
}

std::string VNTToolsAndroid::GetEthernetNetAddress() {
  JNIEnv* e = env();
  if (!e || !ready()) return VNTToolsBridge::GetEthernetNetAddress();
  jmethodID call = method(e, mAddress, kAddressClass, "GetEthernetNetAddress", "()Ljava/lang/String;");
  if (!call) return VNTToolsBridge::GetEthernetNetAddress();
  return answer(e, e->CallStaticObjectMethod(mAddress, call), "GetEthernetNetAddress")
      .value_or(VNTToolsBridge::GetEthernetNetAddress());
}

void VNTToolsAndroid::RestartAPP() {
  JNIEnv* e = env();
  if (!e || !ready()) return;
  if (jmethodID call = method(e, mTools, kToolsClass, "RestartAPP", "(Landroid/content/Context;)V")) {
    e->CallStaticVoidMethod(mTools, call, mContext);
    // Nothing is returned to the caller; this only keeps an exception from leaking into the next
    // JNI call.
    failed(e, "RestartAPP");
  }
}

void VNTToolsAndroid::Vibrate(std::int64_t milliseconds, std::int32_t amplitude) {
  JNIEnv* e = env();
  if (!e || !ready()) return;
  if (jmethodID call = method(e, mTools, kToolsClass, "Vibrate", "(Landroid/content/Context;JI)V")) {
    e->CallStaticVoidMethod(mTools, call, mContext, static_cast<jlong>(milliseconds), static_cast<jint>(amplitude));
    failed(e, "Vibrate");
  }
}
}  // namespace VantorTools
