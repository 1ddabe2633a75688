#pragma once
#include <jni.h>

namespace VantorAdsSDK {
class JavaCalls;

// The SDK's listener ("com.vnt.ads.VantorAdsListener") as a Java proxy object whose calls come here by
// method name, on whatever thread the SDK makes them; each report is logged and queued for the main loop.
class VantorAdsListenerProxy {
 public:
  // Binds the native side of the handler class "com.trackfall.ads.NativeInvocationHandler", loaded by
  // `loader`; false when either class is missing.
  static bool bind(JavaCalls& calls, jobject loader);
  // A new proxy (a global reference), or null when bind() failed.
  static jobject create(JavaCalls& calls);
};
}  // namespace VantorAdsSDK
