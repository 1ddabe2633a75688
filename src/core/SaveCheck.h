#pragma once
#include <string>

#include "engine/PrefStore.h"

// Checks a whole store before it replaces the player's (an imported save): every key the game reads must
// hold a value of its form and within its range.
namespace SaveCheck {
// The first fault found, naming the key and its value, or empty text when the store is sound. Empty
// values count as absent, as the game reads them; keys the game does not know are left alone.
std::string problem(const PrefStore::Values& values);
}  // namespace SaveCheck
