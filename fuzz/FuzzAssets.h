#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A scratch copy of the packaged design and language documents, made once per process, in which a fuzz
// target replaces one document by its input before the reader under test runs.
namespace FuzzAssets {
// Points the resources at the scratch copy (made on the first call) and answers its directory.
const std::string& useScratchCopy();
// Replaces the document at `relativePath` (inside the copy) by the bytes given.
void write(const std::string& relativePath, const uint8_t* data, size_t size);
// Puts the packaged document back.
void restore(const std::string& relativePath);
}  // namespace FuzzAssets
