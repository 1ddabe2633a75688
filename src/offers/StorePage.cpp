#include "offers/StorePage.h"

#include "engine/Log.h"

namespace StorePage {
void open(const std::string& address) { Log::write("StorePage: open ", address); }
}  // namespace StorePage
