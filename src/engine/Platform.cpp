/*
 * Holds the parts of Platform that need no backend: naming app events, passing a quit request on
 * to the engine, and deciding which addresses may be opened.
 */
#include "engine/Platform.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"

const char* appEventName(AppEvent event) {
  switch (event) {
    case AppEvent::Paused: return "paused";
    case AppEvent::Resumed: return "resumed";
    case AppEvent::FocusGained: return "focus gained";
    case AppEvent::FocusLost: return "focus lost";
  }
  return "?";
}

void Platform::quit(int exitCode) { Engine::instance().requestQuit(exitCode); }

bool Platform::isOpenableAddress(const std::string& address) {
  constexpr const char* kSchemes[] = {"https://", "http://", "market://"};
  const bool known = std::any_of(std::begin(kSchemes), std::end(kSchemes), [&](const char* scheme) {
    const std::string_view prefix(scheme);
    return address.size() > prefix.size() && address.compare(0, prefix.size(), prefix) == 0;
  });
  // Spaces and control characters never belong in an address; a browser helper could split on them.
  const bool plain = std::none_of(address.begin(), address.end(),
                                  [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
  if (known && plain) return true;
  Log::write("Platform: openURL refused, not a web or store address: ", nlohmann::json(address).dump());
  return false;
}
