#include <SDL.h>

#include <filesystem>

#include "engine/Log.h"
#include "engine/Platform.h"

Platform::FileRead Platform::readFile(const std::string& path, std::size_t limit) {
  FileRead result;
  // A folder opens like a file on some systems and reads as nothing; it is no file of ours.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return result;
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return result;  // Missing
  const Sint64 size = SDL_RWsize(file);  // -1 where the source cannot tell
  if (size > 0 && static_cast<std::uint64_t>(size) > limit) {
    Log::warning("Platform: ", path, ": ", size, " bytes, over the limit of ", limit, "; not read");
    SDL_RWclose(file);
    result.status = FileRead::Status::TooLarge;
    return result;
  }
  if (size > 0) result.data.reserve(static_cast<std::size_t>(size));
  char chunk[64 * 1024];
  // Read to the end rather than trusting the size: a file may grow, and some sources report none.
  while (true) {
    const size_t got = SDL_RWread(file, chunk, 1, sizeof chunk);
    if (got == 0) break;
    if (result.data.size() + got > limit) {
      Log::warning("Platform: ", path, ": more than the limit of ", limit, " bytes; not read");
      SDL_RWclose(file);
      return {FileRead::Status::TooLarge, {}};
    }
    result.data.append(chunk, got);
  }
  SDL_RWclose(file);
  if (size > 0 && result.data.size() < static_cast<std::size_t>(size)) {
    Log::warning("Platform: ", path, ": read ", result.data.size(), " of ", size, " bytes (", SDL_GetError(),
               "); not used");
    return {FileRead::Status::Unreadable, {}};
  }
  result.status = FileRead::Status::Ok;
  return result;
}

Platform::FileRead Platform::readFileStart(const std::string& path, std::size_t bytes, std::uint64_t& fileSize) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return {};
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return {};  // Missing
  const Sint64 size = SDL_RWsize(file);
  if (size < 0) {  // a source that cannot tell its size is read whole
    SDL_RWclose(file);
    FileRead whole = readFile(path);
    fileSize = whole.data.size();
    if (whole.data.size() > bytes) whole.data.resize(bytes);
    return whole;
  }
  FileRead result;
  result.data.resize(std::min<std::uint64_t>(bytes, static_cast<std::uint64_t>(size)));
  size_t got = 0;
  while (got < result.data.size()) {
    const size_t chunk = SDL_RWread(file, result.data.data() + got, 1, result.data.size() - got);
    if (chunk == 0) break;
    got += chunk;
  }
  SDL_RWclose(file);
  if (got < result.data.size()) {
    Log::warning("Platform: ", path, ": read ", got, " of ", result.data.size(), " bytes (", SDL_GetError(), "); not used");
    return {FileRead::Status::Unreadable, {}};
  }
  fileSize = static_cast<std::uint64_t>(size);
  result.status = FileRead::Status::Ok;
  return result;
}
