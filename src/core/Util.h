#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class GameObject;

// Helpers shared by the whole game: number and time texts, stored-value forms, the preference read,
// the random source, the economy's power function, world-position tests and the block grid.
class Util {
 public:
  // Short form with one unit suffix per power of 1000 ("1.2K"), at most `count` decimals; past the
  // last suffix, a mantissa and a power of ten ("5e100").
  static std::string formatNumber(double number, int32_t count);
  // "MM:SS" below an hour, "HH:MM:SS" from an hour on.
  static std::string formatTime(int32_t time);
  static std::string leftZeroPad(std::string_view str, int32_t length);
  // Whole seconds since 1970-01-01 00:00 on the local wall clock.
  static int64_t timestamp();
  // The last second of the year 9999: a stored time beyond it, or before 1970, is damaged.
  static constexpr int64_t kMaxTimestamp = 253'402'300'799;
  // to - from in seconds, held at the int64 range instead of overflowing.
  static int64_t secondsBetween(int64_t from, int64_t to);
  // The stored value, or none when the key is absent or holds empty text.
  static std::optional<std::string> getPref(std::string_view name);
  // min <= value < max.
  static int32_t random(int32_t min, int32_t max);
  // f multiplied by itself p - 1 times; f itself for every p <= 1. Saturates at kMaxAmount.
  static double doublePow(double f, int32_t p);
  // The largest amount of gold, income or factor: twice it still fits a double, so sums of saturated
  // amounts stay finite and progress never turns into infinity (which no save can hold).
  static constexpr double kMaxAmount = 1e300;
  // The amount held within ±kMaxAmount; infinity becomes the bound of its sign.
  static double saturate(double amount);

  // Stored forms. Doubles use up to 15 significant digits, exponent form from 1E+15 on.
  static std::string doubleText(double value);
  static std::optional<double> parseDouble(std::string_view text);
  static std::optional<int32_t> parseInt32(std::string_view text);
  static std::optional<int64_t> parseInt64(std::string_view text);
  // Pieces between separators; an empty text gives one empty piece.
  static std::vector<std::string> split(std::string_view text, char separator);
  // Numbers or names joined with "," and nothing else.
  template <class Container>
  static std::string joinList(const Container& values) {
    std::string text;
    bool first = true;
    for (const auto& value : values) {
      if (!first) text += ',';
      first = false;
      if constexpr (std::is_arithmetic_v<std::decay_t<decltype(value)>>)
        text += std::to_string(value);
      else
        text += value;
    }
    return text;
  }

  // World positions: equal when the squared distance is below 1e-10.
  static bool positionsEqual(const glm::vec3& a, const glm::vec3& b);
  // A straight step towards target of at most maxDistance.
  static glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
  // In front of the main camera and inside its viewport.
  static bool isInView(const glm::vec3& worldPos);

  // Whether a widget lies under the pointer; the interface layer installs the test.
  static bool isPointerOverWidget();
  static void setPointerOverWidgetTest(std::function<bool()> test);

  // Grid of blocks: columns by distinct x ascending, rows by distinct z descending; empty cells are null.
  static std::vector<std::vector<GameObject*>> sortTransforms(const std::vector<GameObject*>& list);

  // Rendered width of a text without its colour tags, from the font's advance per character.
  using GlyphAdvance = std::function<float(char32_t)>;
  static float textWidth(std::string_view text, const GlyphAdvance& advance);
  static std::string clearFormat(std::string text);

  // Anchored x of an icon (by its centre) and a text (by its left edge) laid out as one group.
  struct IconTextLayout {
    float imageX = 0.0f;
    float textX = 0.0f;
  };
  // Icon then text, centred on 0.
  static IconTextLayout imageText(float imageWidth, float textWidth);
  // Icon then text, ending at 0.
  static IconTextLayout imageTextRight(float imageWidth, float textWidth);
  // Text then icon, centred on 0.
  static IconTextLayout textImageRight(float imageWidth, float textWidth);
};
