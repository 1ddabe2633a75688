/*
 * Calls Java methods by name through JNI, finding each by reflection from the kinds of its
 * arguments. call() resolves the method, converts the arguments, invokes it and turns a Java
 * exception into a warning and an empty answer. The four wrappers around it state which kind of
 * result they accept and reduce a failure to nothing, false, empty text or null. Resolved methods
 * are cached in mResolved with a global reference to their class, which the destructor releases.
 * Local references are freed early or by a LocalFrame.
 */
#include "bridges/ads/android/JavaCalls.h"

#include <algorithm>

#include "engine/Log.h"

namespace VantorAdsSDK {
namespace {
// Local references made while resolving a method go when the frame ends.
class LocalFrame {
 public:
  LocalFrame(JNIEnv* env, jint capacity) : mEnv(env) { mEnv->PushLocalFrame(capacity); }
  // Popping with null carries no reference out, so a function using the frame must return a global
  // reference or plain C++ data.
  ~LocalFrame() { mEnv->PopLocalFrame(nullptr); }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

 private:
  JNIEnv* mEnv;
};

// The local reference returned is the caller's to release; className and clearException pass it to
// toString, which does so.
jobject callObjectMethod(JNIEnv* env, jobject target, const char* name, const char* signature) {
  jclass owner = env->GetObjectClass(target);
  jmethodID method = env->GetMethodID(owner, name, signature);
  env->DeleteLocalRef(owner);
  return env->CallObjectMethod(target, method);
}

std::string className(JNIEnv* env, jclass owner) {
  // The class object is itself the target, so getName is looked up in java.lang.Class and gives a
  // dotted name such as java.lang.String.
  return JavaCalls::toString(env, static_cast<jstring>(callObjectMethod(env, owner, "getName", "()Ljava/lang/String;")));
}

// FindClass cannot find primitive types, so they are read from the TYPE field of the box class:
// java.lang.Boolean gives boolean, java.lang.Void gives void.
jclass primitiveClass(JNIEnv* env, const char* boxName) {
  jclass box = env->FindClass(boxName);
  jfieldID type = env->GetStaticFieldID(box, "TYPE", "Ljava/lang/Class;");
  return static_cast<jclass>(env->GetStaticObjectField(box, type));
}

// Tells whether an argument may be passed to a parameter of this type. Text fits String and its
// supertypes, such as Object. A boolean fits only the primitive, not java.lang.Boolean, because
// call() passes the raw value without boxing it.
bool accepts(JNIEnv* env, jclass parameter, const JavaCalls::Argument& argument, jclass stringClass,
             jclass booleanType) {
  jclass classClass = env->GetObjectClass(parameter);
  jmethodID isAssignableFrom = env->GetMethodID(classClass, "isAssignableFrom", "(Ljava/lang/Class;)Z");
  jmethodID isPrimitive = env->GetMethodID(classClass, "isPrimitive", "()Z");
  env->DeleteLocalRef(classClass);
  switch (argument.kind) {
    case JavaCalls::Argument::Kind::Text:
      return env->CallBooleanMethod(parameter, isAssignableFrom, stringClass);
    case JavaCalls::Argument::Kind::Boolean:
      return env->IsSameObject(parameter, booleanType);
    case JavaCalls::Argument::Kind::Object:
      // JNI's IsInstanceOf answers true for a null object whatever the class, so null is handled
      // apart: it fits every type but a primitive.
      if (!argument.object) return !env->CallBooleanMethod(parameter, isPrimitive);
      return env->IsInstanceOf(argument.object, parameter);
  }
  return false;
}
}  // namespace

// A global reference keeps its class from being collected until it is deleted; the method IDs need
// no release.
JavaCalls::~JavaCalls() {
  JNIEnv* jni = env();
  for (auto& [key, resolved] : mResolved)
    if (resolved.owner) jni->DeleteGlobalRef(resolved.owner);
}

// A JNIEnv is valid on one thread only, so it is asked for at each use and not stored. On a thread
// the VM does not know, GetEnv fails and the thread is attached.
JNIEnv* JavaCalls::env() const {
  void* found = nullptr;
  if (mVm->GetEnv(&found, JNI_VERSION_1_6) == JNI_OK) return static_cast<JNIEnv*>(found);
  JNIEnv* attached = nullptr;
  mVm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr);
  return attached;
}

// Consumes its argument: the local reference is deleted, so the caller must not use it afterwards
// or pass a global one. Null gives empty text.
std::string JavaCalls::toString(JNIEnv* env, jstring text) {
  if (!text) return {};
  const char* chars = env->GetStringUTFChars(text, nullptr);
  std::string copy = chars ? chars : "";
  if (chars) env->ReleaseStringUTFChars(text, chars);
  env->DeleteLocalRef(text);
  return copy;
}

bool JavaCalls::clearException(JNIEnv* env, const std::string& during, const std::vector<std::string>& unsaid) {
  jthrowable thrown = env->ExceptionOccurred();
  if (!thrown) return false;
  // Cleared before the Java toString() call below, because JNI forbids calling methods while an
  // exception is pending.
  env->ExceptionClear();
  std::string what =
      toString(env, static_cast<jstring>(callObjectMethod(env, thrown, "toString", "()Ljava/lang/String;")));
  // Masks every registered text: with abc registered, "bad key abc" is logged as "bad key ***". An
  // empty text starts at npos, since find would match it at every position and the loop would not
  // end.
  for (const std::string& secret : unsaid)
    for (size_t at = secret.empty() ? std::string::npos : what.find(secret); at != std::string::npos;
         at = what.find(secret, at))
      what.replace(at, secret.size(), "***");
  // The Java toString() may have thrown as well; its result is then null and the logged text
  // empty.
  env->ExceptionClear();
  env->DeleteLocalRef(thrown);
  Log::warning("VantorAdsSDK Android: ", during, " failed: ", what);
  return true;
}

// Register a text before the call whose failure might quote it; call() hands this list to
// clearException.
void JavaCalls::keepUnsaid(const std::string& secret) {
  if (!secret.empty() && std::find(mUnsaid.begin(), mUnsaid.end(), secret) == mUnsaid.end()) mUnsaid.push_back(secret);
}

// Goes through the given loader because FindClass, on a thread attached from native code, sees
// only the system's classes. The name is written with dots, not slashes. The global reference
// returned belongs to the caller.
jclass JavaCalls::loadClass(jobject loader, const std::string& dottedName) const {
  JNIEnv* jni = env();
  LocalFrame frame(jni, 8);
  jstring name = jni->NewStringUTF(dottedName.c_str());
  jclass loaderClass = jni->GetObjectClass(loader);
  jmethodID loadClassMethod = jni->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  jobject found = jni->CallObjectMethod(loader, loadClassMethod, name);
  // The exception check comes first: testing for null first would skip it and leave the exception
  // pending.
  if (clearException(jni, "loading " + dottedName) || !found) return nullptr;
  return static_cast<jclass>(jni->NewGlobalRef(found));
}

// Picks the first public method, inherited ones included, whose name, static modifier and
// parameters fit. Overloads that fit equally are not ranked, and Java promises no order for
// getMethods(), so the arguments should fit just one.
std::optional<JavaCalls::Resolved> JavaCalls::resolve(JNIEnv* jni, jclass owner, const std::string& name,
                                                      const std::vector<Argument>& args, bool isStatic) {
  // Asked every frame for some methods: the cache is looked at before anything is made on the Java side.
  std::string cacheKey = name + (isStatic ? "/static" : "") + "(";
  // The letters must stay in the numeric order of Kind. A static method start with arguments of
  // kinds 0 and 1 gets the key start/static(TB).
  for (const Argument& argument : args) cacheKey += "TBO"[static_cast<int>(argument.kind)];
  cacheKey += ")";
  // The key leaves out the class, so the owner is compared too; the same method name on another
  // class is a miss and takes over the slot below.
  if (const auto cached = mResolved.find(cacheKey);
      cached != mResolved.end() && jni->IsSameObject(cached->second.owner, owner))
    return cached->second;

  LocalFrame frame(jni, 64);
  const std::string key = className(jni, owner) + "." + cacheKey;
  jclass stringClass = jni->FindClass("java/lang/String");
  jclass booleanType = primitiveClass(jni, "java/lang/Boolean");
  jclass voidType = primitiveClass(jni, "java/lang/Void");
  jclass classClass = jni->FindClass("java/lang/Class");
  jclass methodClass = jni->FindClass("java/lang/reflect/Method");
  jclass modifierClass = jni->FindClass("java/lang/reflect/Modifier");
  jmethodID getMethods = jni->GetMethodID(classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
  jmethodID getName = jni->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
  jmethodID getParameterTypes = jni->GetMethodID(methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
  jmethodID getReturnType = jni->GetMethodID(methodClass, "getReturnType", "()Ljava/lang/Class;");
  jmethodID getModifiers = jni->GetMethodID(methodClass, "getModifiers", "()I");
  jmethodID modifierIsStatic = jni->GetStaticMethodID(modifierClass, "isStatic", "(I)Z");

  auto methods = static_cast<jobjectArray>(jni->CallObjectMethod(owner, getMethods));
  const jsize count = methods ? jni->GetArrayLength(methods) : 0;
  for (jsize i = 0; i < count; ++i) {
    jobject method = jni->GetObjectArrayElement(methods, i);
    const bool nameMatches = toString(jni, static_cast<jstring>(jni->CallObjectMethod(method, getName))) == name;
    const bool staticMatches =
        jni->CallStaticBooleanMethod(modifierClass, modifierIsStatic, jni->CallIntMethod(method, getModifiers)) ==
        static_cast<jboolean>(isStatic);
    auto parameters = static_cast<jobjectArray>(jni->CallObjectMethod(method, getParameterTypes));
    bool fits = nameMatches && staticMatches && jni->GetArrayLength(parameters) == static_cast<jsize>(args.size());
    for (size_t a = 0; fits && a < args.size(); ++a) {
      auto parameter = static_cast<jclass>(jni->GetObjectArrayElement(parameters, static_cast<jsize>(a)));
      fits = accepts(jni, parameter, args[a], stringClass, booleanType);
      jni->DeleteLocalRef(parameter);
    }
    // Released inside the loop, since a class can have far more methods than the frame's 64
    // references allow for.
    jni->DeleteLocalRef(parameters);
    if (!fits) {
      jni->DeleteLocalRef(method);
      continue;
    }
    auto returned = static_cast<jclass>(jni->CallObjectMethod(method, getReturnType));
    Resolved resolved;
    resolved.method = jni->FromReflectedMethod(method);
    // Only the primitive boolean counts as Boolean; a method returning java.lang.Boolean is filed
    // as Object, and callBoolean refuses it.
    resolved.result = jni->IsSameObject(returned, voidType)      ? Result::Void
                      : jni->IsSameObject(returned, booleanType) ? Result::Boolean
                                                                 : Result::Object;
    resolved.name = key;
    // The caller deletes its local owner after the call, so the cache needs a global reference for
    // later comparisons.
    resolved.owner = static_cast<jclass>(jni->NewGlobalRef(owner));
    Resolved& slot = mResolved[cacheKey];
    // The slot may hold another class's method; its reference is released before the overwrite, or
    // it would leak.
    if (slot.owner) jni->DeleteGlobalRef(slot.owner);
    slot = resolved;
    return resolved;
  }
  Log::warning("VantorAdsSDK Android: no method ", key);
  return std::nullopt;
}

// The common path of the four wrappers. Empty means no fitting method, a wrong kind of result or a
// Java exception; a void method that succeeds still gives an Answer. An Object result is a local
// reference that the wrapper must release.
std::optional<JavaCalls::Answer> JavaCalls::call(jobject target, const std::string& name, const std::vector<Argument>& args,
                                      bool isStatic, std::optional<Result> expected) {
  JNIEnv* jni = env();
  // For a static call the target is the class itself; a second local reference to it lets the
  // owner be deleted the same way in both cases.
  jclass owner = isStatic ? static_cast<jclass>(jni->NewLocalRef(target)) : jni->GetObjectClass(target);
  const std::optional<Resolved> resolved = resolve(jni, owner, name, args, isStatic);
  // Checked before the method is invoked, so a mismatch has no side effects: callBoolean on a void
  // method warns and returns false without running it.
  if (!resolved || (expected && resolved->result != *expected)) {
    if (resolved) Log::warning("VantorAdsSDK Android: ", resolved->name, " answers another kind of result");
    jni->DeleteLocalRef(owner);
    return std::nullopt;
  }
  std::vector<jvalue> values(args.size());
  std::vector<jobject> made;
  for (size_t a = 0; a < args.size(); ++a) {
    switch (args[a].kind) {
      case Argument::Kind::Text:
        values[a].l = jni->NewStringUTF(args[a].text.c_str());
        // Only the strings made here are released after the call; object arguments stay the
        // caller's.
        made.push_back(values[a].l);
        break;
      case Argument::Kind::Boolean:
        values[a].z = args[a].boolean ? JNI_TRUE : JNI_FALSE;
        break;
      case Argument::Kind::Object:
        values[a].l = args[a].object;
        break;
    }
  }
  jvalue result{};
  // JNI has a separate call function for each kind of result and for static methods, and the one
  // used must match the method.
  switch (resolved->result) {
    case Result::Void:
      if (isStatic)
        jni->CallStaticVoidMethodA(owner, resolved->method, values.data());
      else
        jni->CallVoidMethodA(target, resolved->method, values.data());
      break;
    case Result::Boolean:
      result.z = isStatic ? jni->CallStaticBooleanMethodA(owner, resolved->method, values.data())
                          : jni->CallBooleanMethodA(target, resolved->method, values.data());
      break;
    case Result::Object:
      result.l = isStatic ? jni->CallStaticObjectMethodA(owner, resolved->method, values.data())
                          : jni->CallObjectMethodA(target, resolved->method, values.data());
      break;
  }
  // These deletions may precede the exception check, as DeleteLocalRef is among the few JNI
  // functions allowed while an exception is pending.
  for (jobject local : made) jni->DeleteLocalRef(local);
  jni->DeleteLocalRef(owner);
  if (clearException(jni, name, mUnsaid)) return std::nullopt;
  return Answer{result, resolved->result};
}

void JavaCalls::callVoid(jobject target, const std::string& name, const std::vector<Argument>& args, bool isStatic) {
  const std::optional<Answer> answer = call(target, name, args, isStatic, std::nullopt);
  // Whatever the method answers is not wanted here.
  if (answer && answer->kind == Result::Object && answer->value.l) env()->DeleteLocalRef(answer->value.l);
}

bool JavaCalls::callBoolean(jobject target, const std::string& name, const std::vector<Argument>& args) {
  const std::optional<Answer> answer = call(target, name, args, false, Result::Boolean);
  // False stands both for a method that answered false and for a failed call; only the log tells
  // them apart.
  return answer && answer->value.z == JNI_TRUE;
}

std::string JavaCalls::callString(jobject target, const std::string& name, const std::vector<Argument>& args) {
  const std::optional<Answer> answer = call(target, name, args, false, Result::Object);
  // The method must return a String: Object covers every reference type, and the cast is not
  // checked. toString releases the local reference.
  return answer ? toString(env(), static_cast<jstring>(answer->value.l)) : std::string();
}

jobject JavaCalls::callObject(jobject target, const std::string& name, const std::vector<Argument>& args,
                              bool isStatic) {
  const std::optional<Answer> answer = call(target, name, args, isStatic, Result::Object);
  if (!answer || !answer->value.l) return nullptr;
  JNIEnv* jni = env();
  // A global reference outlives the current native call and can be used on other threads; the
  // caller must delete it. Null means the call failed or Java returned null.
  jobject global = jni->NewGlobalRef(answer->value.l);
  jni->DeleteLocalRef(answer->value.l);
  return global;
}
}  // namespace VantorAdsSDK
