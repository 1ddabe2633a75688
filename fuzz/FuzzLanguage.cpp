// The language reader: any bytes give texts (and the number format's units) or a refusal, never a crash.
#include <cstddef>
#include <cstdint>

#include "FuzzAssets.h"
#include "core/Language.h"
#include "core/Util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzAssets::write("Languages/en.txt", data, size);
  Language& language = Language::getInstance();
  language.load("en");
  // The texts read are shown through the number format and by id.
  language.getText(112);
  Util::formatNumber(1.5e95, 1);
  return 0;
}
