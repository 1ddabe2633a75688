/*
 * Finds the folders for saved data and packaged assets from the environment and the running
 * executable's location, and returns paths without creating anything.
 */
#include "engine/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Paths {
std::string defaultDataDirectory() {
  // An empty variable counts as unset; otherwise the path would become "/trackfall" at the root.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/trackfall";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/trackfall";
  return "trackfall-data";
}

std::string executableDirectory() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : self.parent_path().string();
}

std::string defaultAssetDirectory() {
  const std::filesystem::path here = executableDirectory();
  std::error_code error;
  // The error overload answers false instead of throwing when the folder cannot be examined.
  if (std::filesystem::is_directory(here / "assets", error)) return (here / "assets").string();
  return (here.parent_path() / "share" / "trackfall").string();
}
}  // namespace Paths
