#include "app/SaveJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>

#include "engine/PrefStore.h"

namespace SaveJournal {
bool attach(PrefStore& store, const std::string& path) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (file < 0) return false;
  store.setCommitObserver([file](const PrefStore::Values& values) {
    // A line cut short by a kill has no newline, and the reader drops it.
    const std::string line = nlohmann::json(values).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    size_t written = 0;
    while (written < line.size()) {
      const ssize_t step = ::write(file, line.data() + written, line.size() - written);
      if (step < 0 && errno == EINTR) continue;
      if (step <= 0) return;
      written += static_cast<size_t>(step);
    }
  });
  return true;
}
}  // namespace SaveJournal
