/*
 * Starts one Java VM for the whole test process on first use and lets native tests talk to it.
 * env() asks jvm() for the VM, and takeRecordedCalls() works through env(), reading and then
 * emptying a Java list.
 */
#include "TestJvm.h"

#include <string>

JavaVM* jvm() {
  static JavaVM* vm = [] {
    // Static, because the VM option keeps only a bare pointer into this string.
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
  // GetEnv attaches nothing: a thread the VM does not know gets null. The thread that created the
  // VM is attached already.
  jvm()->GetEnv(&found, JNI_VERSION_1_8);
  return static_cast<JNIEnv*>(found);
}

std::vector<std::string> takeRecordedCalls(jclass standIn) {
  JNIEnv* e = env();
  jobject list = e->GetStaticObjectField(standIn, e->GetStaticFieldID(standIn, "calls", "Ljava/util/List;"));
  jclass listClass = e->FindClass("java/util/List");
  const jint size = e->CallIntMethod(list, e->GetMethodID(listClass, "size", "()I"));
  std::vector<std::string> calls;
  for (jint i = 0; i < size; ++i) {
    auto item = static_cast<jstring>(e->CallObjectMethod(list, e->GetMethodID(listClass, "get", "(I)Ljava/lang/Object;"), i));
    const char* chars = e->GetStringUTFChars(item, nullptr);
    calls.emplace_back(chars);
    e->ReleaseStringUTFChars(item, chars);
  }
  e->CallVoidMethod(list, e->GetMethodID(listClass, "clear", "()V"));
  return calls;
}
