/*
 * Keeps a per-process directory of copied documents and overwrites single documents in it; writing
 * and restoring both reach it through the same accessor, so whichever call comes first also builds
 * it.
 */
#include "FuzzAssets.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Resources.h"

namespace fs = std::filesystem;

namespace FuzzAssets {
const std::string& useScratchCopy() {
  static const std::string directory = [] {
    // The process id keeps fuzzers running side by side out of each other's files.
    const fs::path scratch = fs::temp_directory_path() / ("trackfall-fuzz-" + std::to_string(getpid()));
    // A directory left under a reused id would make copy_file throw on the existing documents.
    fs::remove_all(scratch);
    for (const char* document : {"BuildData.txt", "Global.json", "Languages/en.txt"}) {
      fs::create_directories((scratch / document).parent_path());
      fs::copy_file(fs::path(TRACKFALL_ASSET_DIR) / document, scratch / document);
    }
    // Must exist beforehand, as opening an output stream creates no directories.
    fs::create_directories(scratch / "Prefabs");
    return scratch.string();
  }();
  Resources::setRoot(directory);
  return directory;
}

void write(const std::string& relativePath, const uint8_t* data, size_t size) {
  std::ofstream(fs::path(useScratchCopy()) / relativePath, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void restore(const std::string& relativePath) {
  fs::copy_file(fs::path(TRACKFALL_ASSET_DIR) / relativePath, fs::path(useScratchCopy()) / relativePath,
                fs::copy_options::overwrite_existing);
}
}  // namespace FuzzAssets
