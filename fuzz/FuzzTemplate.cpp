// The template reader: any bytes, including templates that use themselves or other templates as
// prefabs, give an object tree or a refusal naming the file and entry, never a crash.
#include <cstddef>
#include <cstdint>

#include "FuzzAssets.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzAssets::write("Prefabs/Fuzz.json", data, size);
  Resources::loadTemplate("Prefabs/Fuzz");
  return 0;
}
