/*
 * Builds a Java object that implements the SDK's listener interface at run time and handles its
 * calls in native code. bind must succeed first: it loads the interface and the handler class into
 * two globals and registers invoke as the handler's native method. create then uses
 * java.lang.reflect.Proxy to join a new handler to the interface. Calls on the proxy reach invoke,
 * which chooses by method name, unpacks the argument array and passes reports to one shared
 * VantorAdsListener.
 */
#include "bridges/ads/android/VantorAdsListenerProxy.h"

#include <string>

#include "bridges/ads/VantorAdsListener.h"
#include "bridges/ads/android/JavaCalls.h"
#include "engine/Log.h"

namespace VantorAdsSDK {
namespace {
// Both are global references set by bind and read by create, so they stay valid across native
// calls and threads.
jclass gListenerInterface = nullptr;
jclass gHandlerClass = nullptr;

// Built on the first report. C++ guards the initialisation of a function's static, so two SDK
// threads reporting at once still get one object.
const VantorAdsListener& listener() {
  static const VantorAdsListener reports("Android");
  return reports;
}

// A missing, null or non-text argument becomes an empty string. The length is checked first
// because reading past the end raises a Java exception: with three arguments, index 3 gives an
// empty string. The array itself may be null, as Proxy passes for a method without arguments.
std::string stringArgument(JNIEnv* env, jobjectArray args, jsize index) {
  if (!args || index >= env->GetArrayLength(args)) return {};
  jobject value = env->GetObjectArrayElement(args, index);
  jclass stringClass = env->FindClass("java/lang/String");
  // The null test is needed because IsInstanceOf answers true for a null reference.
  const bool isString = value && env->IsInstanceOf(value, stringClass);
  env->DeleteLocalRef(stringClass);
  if (!isString) {
    env->DeleteLocalRef(value);
    return {};
  }
  return JavaCalls::toString(env, static_cast<jstring>(value));
}

// The arguments travel in an Object array, so a Java boolean arrives boxed and is unpacked with
// booleanValue. Anything absent or of another type reads as false.
bool booleanArgument(JNIEnv* env, jobjectArray args, jsize index) {
  if (!args || index >= env->GetArrayLength(args)) return false;
  jobject value = env->GetObjectArrayElement(args, index);
  jclass booleanClass = env->FindClass("java/lang/Boolean");
  bool result = false;
  if (value && env->IsInstanceOf(value, booleanClass))
    result = env->CallBooleanMethod(value, env->GetMethodID(booleanClass, "booleanValue", "()Z"));
  env->DeleteLocalRef(booleanClass);
  env->DeleteLocalRef(value);
  return result;
}

// A proxy's handler returns an object even where the interface method returns a primitive, so a
// boolean answer has to be boxed.
jobject boxBoolean(JNIEnv* env, bool value) {
  jclass booleanClass = env->FindClass("java/lang/Boolean");
  jmethodID valueOf = env->GetStaticMethodID(booleanClass, "valueOf", "(Z)Ljava/lang/Boolean;");
  jobject boxed = env->CallStaticObjectMethod(booleanClass, valueOf, static_cast<jboolean>(value));
  env->DeleteLocalRef(booleanClass);
  return boxed;
}

// NativeInvocationHandler.invoke(proxy, method, args): the three reports, and the Object methods every
// proxy also forwards (a null answer to those would throw in the caller).
jobject JNICALL invoke(JNIEnv* env, jobject /*handler*/, jobject proxy, jobject method, jobjectArray args) {
  jclass methodClass = env->GetObjectClass(method);
  const std::string name = JavaCalls::toString(
      env, static_cast<jstring>(env->CallObjectMethod(method, env->GetMethodID(methodClass, "getName",
                                                                               "()Ljava/lang/String;"))));
  env->DeleteLocalRef(methodClass);
  if (name == "onRewarded") {
    listener().onRewarded(stringArgument(env, args, 0), stringArgument(env, args, 1), stringArgument(env, args, 2),
                          stringArgument(env, args, 3));
  } else if (name == "onClosed") {
    listener().onClosed(stringArgument(env, args, 0), stringArgument(env, args, 1), stringArgument(env, args, 2),
                        stringArgument(env, args, 3), booleanArgument(env, args, 4));
  } else if (name == "onSdkInitialized") {
    listener().onSdkInitialized();
  } else if (name == "equals") {
    jobject other = args && env->GetArrayLength(args) > 0 ? env->GetObjectArrayElement(args, 0) : nullptr;
    // A proxy equals only itself. IsSameObject compares the objects behind the references, so two
    // different references to one proxy still match, and a null argument gives false.
    const bool same = env->IsSameObject(proxy, other);
    if (other) env->DeleteLocalRef(other);
    return boxBoolean(env, same);
  } else if (name == "hashCode") {
    // identityHashCode agrees with the identity test used for equals. Calling hashCode on the
    // proxy instead would come straight back into invoke without end.
    jclass system = env->FindClass("java/lang/System");
    const jint hash = env->CallStaticIntMethod(
        system, env->GetStaticMethodID(system, "identityHashCode", "(Ljava/lang/Object;)I"), proxy);
    jclass integerClass = env->FindClass("java/lang/Integer");
    jobject boxed = env->CallStaticObjectMethod(
        integerClass, env->GetStaticMethodID(integerClass, "valueOf", "(I)Ljava/lang/Integer;"), hash);
    env->DeleteLocalRef(system);
    env->DeleteLocalRef(integerClass);
    return boxed;
  } else if (name == "toString") {
    return env->NewStringUTF("VantorAdsListenerProxy");
  }
  // Null is the proper answer for a void method, so the three reports end here, as does any name
  // not matched above.
  return nullptr;
}
}  // namespace

bool VantorAdsListenerProxy::bind(JavaCalls& calls, jobject loader) {
  gListenerInterface = calls.loadClass(loader, "com.vnt.ads.VantorAdsListener");
  gHandlerClass = calls.loadClass(loader, "com.trackfall.ads.NativeInvocationHandler");
  if (!gListenerInterface || !gHandlerClass) return false;
  JNIEnv* env = calls.env();
  // The signature lists the three Java parameters only; the environment and the handler object
  // that invoke also takes are supplied by JNI. It must match the Java declaration exactly or
  // registration fails.
  const JNINativeMethod natives[] = {
      {const_cast<char*>("invoke"),
       const_cast<char*>("(Ljava/lang/Object;Ljava/lang/reflect/Method;[Ljava/lang/Object;)Ljava/lang/Object;"),
       reinterpret_cast<void*>(&invoke)}};
  if (env->RegisterNatives(gHandlerClass, natives, 1) != JNI_OK) {
    // A failed registration leaves a Java exception pending, and most JNI calls are not allowed
    // until it is cleared.
    JavaCalls::clearException(env, "binding the listener's handler");
    return false;
  }
  return true;
}

jobject VantorAdsListenerProxy::create(JavaCalls& calls) {
  if (!gListenerInterface || !gHandlerClass) return nullptr;
  Log::write("VantorAdsSDK Android VantorAdsListenerProxy");
  JNIEnv* env = calls.env();
  // The six local references made below, from handler to proxy, are released together by
  // PopLocalFrame, which matters on a native thread that never returns to Java.
  env->PushLocalFrame(8);
  jobject handler = env->NewObject(gHandlerClass, env->GetMethodID(gHandlerClass, "<init>", "()V"));
  jclass classClass = env->FindClass("java/lang/Class");
  // Proxy requires the interface to be visible from the loader it is given, so the interface's own
  // loader is used.
  jobject loader = env->CallObjectMethod(
      gListenerInterface, env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;"));
  jobjectArray interfaces = env->NewObjectArray(1, classClass, gListenerInterface);
  jclass proxyClass = env->FindClass("java/lang/reflect/Proxy");
  jmethodID newProxyInstance = env->GetStaticMethodID(
      proxyClass, "newProxyInstance",
      "(Ljava/lang/ClassLoader;[Ljava/lang/Class;Ljava/lang/reflect/InvocationHandler;)Ljava/lang/Object;");
  jobject proxy = env->CallStaticObjectMethod(proxyClass, newProxyInstance, loader, interfaces, handler);
  jobject global = nullptr;
  // The exception check runs first, so a global reference is made only from a valid result. It
  // must be made before the frame is popped, which ends the local one.
  if (!JavaCalls::clearException(env, "creating the listener proxy") && proxy) global = env->NewGlobalRef(proxy);
  env->PopLocalFrame(nullptr);
  return global;
}
}  // namespace VantorAdsSDK
