// The "Global" reader: any bytes give tuning values or a refusal that names the entry, never a crash.
#include <cstddef>
#include <cstdint>

#include "FuzzAssets.h"
#include "core/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzAssets::write("Global.json", data, size);
  Config::getInstance().load();
  return 0;
}
