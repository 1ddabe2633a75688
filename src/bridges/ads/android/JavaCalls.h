#pragma once
#include <jni.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace VantorAdsSDK {
// Calls Java methods by name, as the phone's plug-in interface allows: the method is found once by its name
// and by what its arguments are (text, boolean, object), then called directly every time after.
class JavaCalls {
 public:
  struct Argument {
    enum class Kind { Text, Boolean, Object } kind;
    std::string text;
    bool boolean = false;
    jobject object = nullptr;
  };
  static Argument text(std::string value) { return {Argument::Kind::Text, std::move(value), false, nullptr}; }
  static Argument boolean(bool value) { return {Argument::Kind::Boolean, {}, value, nullptr}; }
  static Argument object(jobject value) { return {Argument::Kind::Object, {}, false, value}; }

  explicit JavaCalls(JavaVM* vm) : mVm(vm) {}
  ~JavaCalls();
  JavaCalls(const JavaCalls&) = delete;
  JavaCalls& operator=(const JavaCalls&) = delete;

  // The calling thread's environment, attaching the thread when it is not yet.
  JNIEnv* env() const;
  // A global reference to the class, loaded by `loader`'s class loader.
  jclass loadClass(jobject loader, const std::string& dottedName) const;

  // Instance methods of `target` (or static methods of `target` when it is a class and `isStatic`).
  void callVoid(jobject target, const std::string& name, const std::vector<Argument>& args, bool isStatic = false);
  bool callBoolean(jobject target, const std::string& name, const std::vector<Argument>& args = {});
  std::string callString(jobject target, const std::string& name, const std::vector<Argument>& args = {});
  // A global reference to the object the method returns, or null.
  jobject callObject(jobject target, const std::string& name, const std::vector<Argument>& args,
                     bool isStatic = false);

  static std::string toString(JNIEnv* env, jstring text);
  // Logs and clears a pending Java exception; true when there was one. The exception's text is logged with
  // every one of `unsaid` blanked.
  static bool clearException(JNIEnv* env, const std::string& during, const std::vector<std::string>& unsaid = {});
  // A credential handed to Java: an exception that repeats it never brings it to the log.
  void keepUnsaid(const std::string& secret);

 private:
  enum class Result { Void, Boolean, Object };
  struct Resolved {
    jmethodID method = nullptr;
    Result result = Result::Void;
    std::string name;  // class, method and argument kinds
    jclass owner = nullptr;  // global reference
  };
  struct Answer {
    jvalue value;
    Result kind;
  };
  std::optional<Resolved> resolve(JNIEnv* env, jclass owner, const std::string& name,
                                  const std::vector<Argument>& args, bool isStatic);
  // None when the call failed or its result is not of the `expected` kind (logged); an Object result is a
  // local reference.
  std::optional<Answer> call(jobject target, const std::string& name, const std::vector<Argument>& args,
                             bool isStatic, std::optional<Result> expected);

  JavaVM* mVm;
  std::vector<std::string> mUnsaid;
  // By method name, static or not and argument kinds; the owner class is checked on every use.
  std::map<std::string, Resolved> mResolved;
};
}  // namespace VantorAdsSDK
