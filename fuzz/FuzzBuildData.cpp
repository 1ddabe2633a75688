// The "BuildData" reader: any bytes give a loaded table or a refusal that names the entry, never a crash.
#include <cstddef>
#include <cstdint>

#include "FuzzAssets.h"
#include "core/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzAssets::write("BuildData.txt", data, size);
  Config& config = Config::getInstance();
  if (config.load() && config.getSceneCount() > 0) config.getScene(config.getSceneCount() - 1);
  return 0;
}
