/*
 * Maps type names to the factories that create() calls. The table is built on first use, so add()
 * does not depend on the order of static initialisation.
 */
#include "engine/ComponentRegistry.h"

#include <map>

namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& factories() {
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> table;
  return table;
}
}  // namespace

namespace ComponentRegistry {
// Registering a name again replaces its earlier factory.
void add(std::string name, Factory factory) { factories()[std::move(name)] = std::move(factory); }

std::unique_ptr<Component> create(std::string_view name) {
  const auto found = factories().find(name);
  return found == factories().end() ? nullptr : found->second();
}

bool has(std::string_view name) { return factories().find(name) != factories().end(); }
}  // namespace ComponentRegistry
