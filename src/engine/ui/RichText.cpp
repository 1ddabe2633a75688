/*
 * Splits marked-up text into coloured runs in a single scan, with a stack of colours whose bottom
 * entry is the base colour. Text since the last accepted tag is held back as a byte range and
 * decoded when a tag or the end is reached. Neighbouring runs of equal colour are merged and empty
 * ones dropped, so empty text yields no runs.
 */
#include "engine/ui/RichText.h"

#include "engine/Utf8.h"
#include "engine/ui/UiSettings.h"

namespace {
constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

void append(std::vector<RichTextRun>& runs, std::u32string text, const glm::vec4& color) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().color == color)
    runs.back().text += text;
  else
    runs.push_back({std::move(text), color});
}
}  // namespace

namespace RichText {
std::vector<RichTextRun> plain(std::string_view text, const glm::vec4& baseColor) {
  std::vector<RichTextRun> runs;
  append(runs, decodeUtf8(text), baseColor);
  return runs;
}

std::vector<RichTextRun> parse(std::string_view text, const glm::vec4& baseColor) {
  std::vector<RichTextRun> runs;
  std::vector<glm::vec4> colors{baseColor};
  size_t literalStart = 0;
  size_t at = 0;
  auto flush = [&](size_t end) {
    append(runs, decodeUtf8(text.substr(literalStart, end - literalStart)), colors.back());
  };
  while (at < text.size()) {
    if (text[at] != '<') {
      ++at;
      continue;
    }
    if (text.compare(at, kOpen.size(), kOpen) == 0) {
      const size_t end = text.find('>', at);
      if (end != std::string_view::npos) {
        const size_t valueStart = at + kOpen.size();
        if (auto color = UiSettings::parseHexColor(text.substr(valueStart, end - valueStart))) {
          // Flush before the push, as flush() uses the top colour.
          flush(at);
          colors.push_back(*color);
          at = literalStart = end + 1;
          continue;
        }
      }
    } else if (text.compare(at, kClose.size(), kClose) == 0 && colors.size() > 1) {
      flush(at);
      colors.pop_back();
      at = literalStart = at + kClose.size();
      continue;
    }
    ++at;
  }
  flush(text.size());
  return runs;
}
}  // namespace RichText
