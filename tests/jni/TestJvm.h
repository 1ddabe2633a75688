#pragma once
#include <jni.h>

#include <string>
#include <vector>

// The one JVM of the test process (a process can start only one), with the stand-in plug-ins on its class
// path; null when it cannot start.
JavaVM* jvm();
// The calling thread's environment in it.
JNIEnv* env();
// What a stand-in class wrote down in its static list "calls" since the last take, and forgets it.
std::vector<std::string> takeRecordedCalls(jclass standIn);
