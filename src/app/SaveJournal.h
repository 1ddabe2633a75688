#pragma once
#include <string>

class PrefStore;

// For the kill test: appends every state of the store that is about to be committed to a file, one JSON
// object a line, so that after a kill the store can be compared with the last complete states.
namespace SaveJournal {
// Answers false when the file cannot be opened.
bool attach(PrefStore& store, const std::string& path);
}  // namespace SaveJournal
