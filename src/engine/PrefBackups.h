#pragma once
#include <string>

struct sqlite3;

// Copies of the last complete saves, kept beside the store file as "<store>.backup1" (the newest) to
// "<store>.backup3". Each copy is whole before it takes its name, so a kill while one is made costs at most
// that copy.
namespace PrefBackups {
constexpr int kCount = 3;

std::string slotPath(const std::string& store, int slot);

// Copies the open store in as the newest backup, moving the older ones down; the oldest drops out.
// Answers why it failed, or empty text.
std::string rotateIn(sqlite3* db, const std::string& store);

// The newest backup that reads whole, or empty text when there is none; damaged ones are logged and passed.
std::string newestGood(const std::string& store);
}  // namespace PrefBackups
