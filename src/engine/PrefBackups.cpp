/*
 * Keeps numbered copies of a store file, slot 1 being the newest. rotateIn() makes the new copy
 * under a spare name first, so a failed copy leaves the existing slots as they were.
 */
#include "engine/PrefBackups.h"

#include <filesystem>
#include <system_error>

#include "engine/Log.h"
#include "engine/PrefFile.h"

namespace fs = std::filesystem;

namespace PrefBackups {
std::string slotPath(const std::string& store, int slot) { return store + ".backup" + std::to_string(slot); }

std::string rotateIn(sqlite3* db, const std::string& store) {
  const std::string fresh = store + ".backup-new";
  if (std::string problem = PrefFile::copy(db, fresh); !problem.empty()) return problem;
  std::error_code error;
  // Goes from the oldest slot to the newest: 2 moves onto 3, then 1 onto 2, which frees 1. The
  // other way round, 1 would overwrite 2 before it had moved.
  for (int slot = kCount - 1; slot >= 1; --slot) {
    const std::string older = slotPath(store, slot);
    if (fs::exists(older, error)) fs::rename(older, slotPath(store, slot + 1), error);
    if (error) return "cannot move " + older + " down: " + error.message();
  }
  fs::rename(fresh, slotPath(store, 1), error);
  return error ? "cannot rename " + fresh + ": " + error.message() : std::string();
}

std::string newestGood(const std::string& store) {
  for (int slot = 1; slot <= kCount; ++slot) {
    const std::string backup = slotPath(store, slot);
    std::error_code error;
    // A gap in the slots is passed over, as an interrupted rotation can leave one.
    if (!fs::exists(backup, error)) continue;
    PrefFile::Values values;
    const std::string problem = PrefFile::read(backup, values);
    if (problem.empty()) return backup;
    Log::write("PrefStore: backup ", backup, " is no use (", problem, "); trying an older one");
  }
  return {};
}
}  // namespace PrefBackups
