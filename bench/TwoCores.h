#pragma once
#include <sched.h>

#include <cstdlib>

// Two cores for the process and its children, two rasteriser threads for llvmpipe (LP_NUM_THREADS may ask
// otherwise): the benchmarks measure what a two-core phone-class machine gets.
inline void limitToTwoCores() {
  setenv("LP_NUM_THREADS", "2", 0);
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return;
  cpu_set_t two;
  CPU_ZERO(&two);
  int taken = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
    if (CPU_ISSET(cpu, &allowed)) {
      CPU_SET(cpu, &two);
      ++taken;
    }
  sched_setaffinity(0, sizeof(two), &two);
}
