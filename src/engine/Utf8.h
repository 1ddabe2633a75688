#pragma once
#include <string>
#include <string_view>

// UTF-8 to code points; each byte of a broken sequence (and a code point past U+10FFFF) gives U+FFFD.
std::u32string decodeUtf8(std::string_view text);
