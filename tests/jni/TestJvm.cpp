#include "TestJvm.h"

#include <string>

JavaVM* jvm() {
  static JavaVM* vm = [] {
    static std::string classPath = std::string("-Djava.class.path=") + TRACKFALL_JNI_CLASSES;
    JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    JavaVM* created = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
    return created;
  }();
  return vm;
}

JNIEnv* env() {
  void* found = nullptr;
  jvm()->GetEnv(&found, JNI_VERSION_1_8);
  return static_cast<JNIEnv*>(found);
}
