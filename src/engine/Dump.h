#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

// Sections of the state dump written by the script command `dump`, one per class name.
namespace Dump {
using Section = std::function<nlohmann::json()>;
void addSection(std::string name, Section section);
nlohmann::json collect();
void clear();
}  // namespace Dump
