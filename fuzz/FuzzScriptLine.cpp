// The script driver's line parser: every line of the input is run as a script line; each is carried
// out or refused with an error text, never a crash. "kill" would end the fuzzer itself and is stubbed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/LocalClock.h"
#include "engine/ScriptDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScriptDriver& driver = ScriptDriver::instance();
  driver.reset();
  driver.addCommand("kill", [](const std::vector<std::string>&) { return std::string(); });
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    driver.execute(text.substr(start, end - start));
    start = end + 1;
  }
  Engine::instance().reset();
  LocalClock::useSystemClock();
  return 0;
}
