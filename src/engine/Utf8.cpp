/*
 * Decodes one sequence per pass, its length taken from the lead byte's top bits.
 */
#include "engine/Utf8.h"

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    // Tested before the loop below reads ahead, so a sequence cut off by the end of the text is
    // not read past it.
    bool valid = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
    char32_t codepoint = extra == 0 ? lead : extra == 1 ? lead & 0x1Fu : extra == 2 ? lead & 0x0Fu : lead & 0x07u;
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      codepoint = (codepoint << 6) | (next & 0x3Fu);
    }
    if (!valid || codepoint > 0x10FFFF) {
      out.push_back(0xFFFD);
      // Steps one byte, not the expected length: E2 41 gives U+FFFD, then "A".
      ++i;
      continue;
    }
    out.push_back(codepoint);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}
