#pragma once
#include <jni.h>

// The one JVM of the test process (a process can start only one), with the stand-in plug-ins on its class
// path; null when it cannot start.
JavaVM* jvm();
// The calling thread's environment in it.
JNIEnv* env();
