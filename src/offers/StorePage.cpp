#include "offers/StorePage.h"

#include "core/AudioSourceManager.h"
#include "engine/Log.h"

namespace StorePage {
// Until the engine offers a browser the press is refused, audibly.
void open(const std::string& address) {
  Log::write("StorePage: no browser to open ", address);
  AudioSourceManager::getInstance()->playSound("ui_button3");
}
}  // namespace StorePage
