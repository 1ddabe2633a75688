/*
 * Keeps the process's bridge in one slot that Instance() fills on demand, and works out a country
 * code from the locale environment variables.
 */
#include "bridges/tools/VNTToolsBridge.h"

#include <cctype>
#include <cstdlib>

#include "bridges/tools/VNTToolsDesktop.h"

namespace VantorTools {
namespace {
std::unique_ptr<VNTToolsInterface>& instanceSlot() {
  static std::unique_ptr<VNTToolsInterface> instance;
  return instance;
}

// The territory of a POSIX locale name "language_TERRITORY.codeset@modifier", or empty.
std::string territoryOf(const char* locale) {
  if (!locale) return {};
  const std::string name(locale);
  const size_t underscore = name.find('_');
  if (underscore == std::string::npos) return {};
  std::string territory;
  // Stops at the first non-letter: "pt_br.UTF-8" gives "BR", while "es_419" gives nothing.
  for (size_t i = underscore + 1; i < name.size() && std::isalpha(static_cast<unsigned char>(name[i])); ++i)
    territory += static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  return territory.size() == 2 ? territory : std::string();
}
}  // namespace

VNTToolsInterface& VNTToolsBridge::Instance() {
  if (!instanceSlot()) instanceSlot() = CreateInstance();
  return *instanceSlot();
}

// The previous bridge is destroyed here, so a reference taken from Instance() must not be kept
// across this call.
void VNTToolsBridge::SetInstance(std::unique_ptr<VNTToolsInterface> bridge) { instanceSlot() = std::move(bridge); }

std::unique_ptr<VNTToolsInterface> VNTToolsBridge::CreateInstance() { return std::make_unique<VNTToolsDesktop>(); }

std::string VNTToolsBridge::GetCountryCode() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable with a value decides alone: LC_ALL=C gives "US" even when LANG is
    // "de_DE".
    if (!value || !*value) continue;
    const std::string territory = territoryOf(value);
    return territory.empty() ? "US" : territory;
  }
  return "US";
}
}  // namespace VantorTools
