/*
 * Keeps one process-wide table of named callbacks and calls them in name order to build a JSON
 * object; adding a name again replaces its callback.
 */
#include "engine/Dump.h"

#include <map>

namespace {
std::map<std::string, Dump::Section>& sections() {
  static std::map<std::string, Dump::Section> table;
  return table;
}
}  // namespace

namespace Dump {
void addSection(std::string name, Section section) { sections()[std::move(name)] = std::move(section); }

nlohmann::json collect() {
  nlohmann::json state = nlohmann::json::object();
  for (const auto& [name, section] : sections()) state[name] = section();
  return state;
}

void clear() { sections().clear(); }
}  // namespace Dump
