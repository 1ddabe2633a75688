/*
 * Passes an address to the platform's URL opener and logs a warning when that fails.
 */
#include "offers/StorePage.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace StorePage {
void open(const std::string& address) {
  if (!Engine::instance().platform().openURL(address)) Log::warning("StorePage: could not open ", address);
}
}  // namespace StorePage
