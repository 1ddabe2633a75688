#pragma once
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

// A stretch of text in one colour.
struct RichTextRun {
  std::u32string text;
  glm::vec4 color{1.0f};
  bool operator==(const RichTextRun&) const = default;
};

// Interface text markup: "<color=#RRGGBB>" or "<color=#RRGGBBAA>" ... "</color>", nestable. Anything that
// is not a well-formed tag is shown as it stands; a colour left open runs to the end of the text.
namespace RichText {
std::vector<RichTextRun> parse(std::string_view text, const glm::vec4& baseColor);
// The whole text in the base colour, tags and all.
std::vector<RichTextRun> plain(std::string_view text, const glm::vec4& baseColor);
}  // namespace RichText
