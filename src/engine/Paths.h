#pragma once
#include <string>

namespace Paths {
// $XDG_DATA_HOME/trackfall, else ~/.local/share/trackfall, else ./trackfall-data.
std::string defaultDataDirectory();
// The folder holding the running executable.
std::string executableDirectory();
}  // namespace Paths
