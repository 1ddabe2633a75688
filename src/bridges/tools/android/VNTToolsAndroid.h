#pragma once
#include <jni.h>

#include <optional>
#include <string>

#include "bridges/tools/VNTToolsBridge.h"

namespace VantorTools {
// The device-tools plug-in through JNI: the static methods of "com.vantor.tools.CountryCode", ".Address"
// and ".Tools", given the app's application context. The classes come from the context's class loader, so
// a thread SDL attached finds the app's own classes. A Java exception is logged and cleared; the call then
// answers as the inert form does, as do calls whose class or method is missing.
class VNTToolsAndroid : public VNTToolsBridge {
 public:
  // `activity`: the app's current activity, whose getApplicationContext() is kept.
  VNTToolsAndroid(JavaVM* vm, jobject activity);
  ~VNTToolsAndroid() override;
  VNTToolsAndroid(const VNTToolsAndroid&) = delete;
  VNTToolsAndroid& operator=(const VNTToolsAndroid&) = delete;

  // Lower case, as the game's region codes are.
  std::string GetCountryCode() override;
  std::string GetEthernetNetAddress() override;
  void RestartAPP() override;
  void Vibrate(std::int64_t milliseconds, std::int32_t amplitude) override;

  // Both Java halves found.
  bool ready() const { return mContext && mCountryCode && mAddress && mTools; }

 private:
  JNIEnv* env() const;
  jclass loadClass(JNIEnv* env, const char* dottedName);
  // The static method, or null with a log line.
  jmethodID method(JNIEnv* env, jclass owner, const char* className, const char* name, const char* signature);
  // The Java text, or none when the call threw or answered null.
  std::optional<std::string> answer(JNIEnv* env, jobject text, const char* during);

  JavaVM* mVm;
  jobject mContext = nullptr;
  jobject mLoader = nullptr;
  jclass mCountryCode = nullptr;
  jclass mAddress = nullptr;
  jclass mTools = nullptr;
};
}  // namespace VantorTools
