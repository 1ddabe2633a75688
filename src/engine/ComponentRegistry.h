#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"

// Component types that templates may name. Each area registers its types explicitly at start-up.
namespace ComponentRegistry {
using Factory = std::function<std::unique_ptr<Component>()>;
void add(std::string name, Factory factory);
template <class T>
void add() {
  add(T::kTypeName, [] { return std::make_unique<T>(); });
}
// Null when the name is not registered.
std::unique_ptr<Component> create(std::string_view name);
bool has(std::string_view name);
}  // namespace ComponentRegistry
