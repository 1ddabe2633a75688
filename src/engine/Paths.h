#pragma once
#include <string>

namespace Paths {
// $XDG_DATA_HOME/trackfall, else ~/.local/share/trackfall, else ./trackfall-data.
std::string defaultDataDirectory();
// The folder holding the running executable.
std::string executableDirectory();
// The packaged assets: "assets" beside the executable (a build folder), else the installed
// "<prefix>/share/trackfall" for an executable in "<prefix>/bin".
std::string defaultAssetDirectory();
}  // namespace Paths
