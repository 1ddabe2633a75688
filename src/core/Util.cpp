/*
 * Turns numbers and times into display text, reads numbers back from stored text, and holds the
 * saturating arithmetic, geometry and label layout shared by the game. Display numbers go through
 * roundedText(), which works on decimal digits; parsing trims the text and then demands that all
 * of it be used, answering none otherwise. The one piece of state kept here is the pointer test,
 * which has to be installed before isPointerOverWidget() can answer true.
 */
#include "core/Util.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/Language.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LocalClock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"

namespace {
// Unit i stands for 1000 to the power i + 1, so the last one, i = 30, is 1e93.
constexpr int kUnitCount = 31;
// 1000 to the power kUnitCount + 1: from here on the last unit would need more than three digits.
constexpr double kPastLastUnit = 1e96;

// A local static is built on first use, so installing a test during static initialisation works
// too.
std::function<bool()>& pointerOverWidgetTest() {
  static std::function<bool()> test;
  return test;
}

// value written with at most `decimals` decimals, rounded half away from zero on its shortest exact
// decimal digits (so 1.25 gives 1.3 and 999.999 gives 1000), trailing zeros of the decimals dropped.
std::string roundedText(double value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-\u221E" : "\u221E";
  char buffer[64];
  // Without a precision, to_chars writes the shortest digits that read back as the same double, so
  // the rounding below sees 1.25 as 125 and not as a long binary expansion.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t exponentAt = text.find('e');
  std::string digits;
  for (char c : text.substr(0, exponentAt))
    if (c != '.') digits += c;
  int exponent = 0;
  // from_chars takes a minus but no plus, so the plus of "e+02" is skipped by hand.
  std::from_chars(text.data() + exponentAt + (text[exponentAt + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent);

  int pointAt = exponent + 1;  // digits before the decimal point
  if (pointAt < 1) {
    // Puts zeros in front until one digit stands before the point: 0.05 has digits "5" and pointAt
    // -1, gains two zeros and becomes "005" with pointAt 1.
    digits.insert(0, static_cast<size_t>(1 - pointAt), '0');
    pointAt = 1;
  }
  const size_t keep = static_cast<size_t>(pointAt + std::max(decimals, 0));
  if (digits.size() < keep) digits.append(keep - digits.size(), '0');
  const bool roundUp = digits.size() > keep && digits[keep] >= '5';
  digits.resize(keep);
  if (roundUp) {
    // Carries through trailing nines. At two decimals 999.999 keeps "99999", which turns to zeros;
    // the new leading 1 then moves the point, giving 1000.
    size_t i = keep;
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
      ++pointAt;
    } else {
      ++digits[i - 1];
    }
  }
  std::string integer = digits.substr(0, static_cast<size_t>(pointAt));
  // The bound of size - 1 leaves the last digit in place, so an all-zero integer part stays "0".
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
  std::string fraction = digits.substr(static_cast<size_t>(pointAt));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string out = fraction.empty() ? integer : integer + "." + fraction;
  // Keeps a small negative that rounds to nothing from showing as "-0".
  const bool isZero = out.find_first_not_of("0.") == std::string::npos;
  return value < 0 && !isZero ? "-" + out : out;
}

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The sign is stripped because from_chars refuses a leading plus. Comparing end with the end of
// the text rejects "12a", and an out-of-range value comes back as an error, not wrapped.
template <class Integer>
std::optional<Integer> parseInteger(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  Integer value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Next code point of UTF-8 text; malformed bytes count as one replacement character each.
char32_t nextCodePoint(std::string_view text, size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  // Number of continuation bytes the lead byte announces; -1 marks a continuation byte standing
  // where a lead should be.
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || at + static_cast<size_t>(extra) > text.size()) return U'\uFFFD';
  // The mask keeps the lead's payload: 5 bits for two-byte forms, 4 for three, 3 for four.
  char32_t code = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    const auto next = static_cast<unsigned char>(text[at]);
    // The offending byte is not consumed, so the next call reads it as a lead of its own.
    if ((next & 0xC0) != 0x80) return U'\uFFFD';
    code = (code << 6) | (next & 0x3F);
    ++at;
  }
  return code;
}
}  // namespace

// Picks the largest unit not above the number: 1500 with count 1 is divided by 1000 and gives
// "1.5" plus the first unit. Below 1000, and for negatives, the number is written whole and count
// is ignored. A unit absent from the language's list adds no suffix.
std::string Util::formatNumber(double number, int32_t count) {
  if (!std::isfinite(number)) return roundedText(number, 0);
  const std::vector<std::string>& units = Language::getInstance().getNumericalUnit();
  if (number >= kPastLastUnit) {
    // Past the last suffix: "5e100" rather than a long row of digits.
    int exponent = static_cast<int>(std::floor(std::log10(number)));
    std::string mantissa = roundedText(number / std::pow(10.0, exponent), count);
    // Rounding can lift the mantissa to 10: 9.99e100 with count 1 would read "10e100", so it is
    // redone one exponent higher as "1e101".
    if (mantissa == "10") {
      ++exponent;
      mantissa = roundedText(number / std::pow(10.0, exponent), count);
    }
    return mantissa + "e" + std::to_string(exponent);
  }
  for (int i = kUnitCount - 1; i >= 0; --i) {
    double b = 1000.0;
    for (int j = 0; j < i; ++j) b *= 1000.0;
    if (number >= b) {
      const std::string unit = static_cast<size_t>(i) < units.size() ? units[static_cast<size_t>(i)] : "";
      return roundedText(number / b, count) + unit;
    }
  }
  return roundedText(number, 0);
}

// Minutes and seconds under an hour, hours in front from there on: 125 gives "02:05", 3725 gives
// "01:02:05". Negative times show as "00:00".
std::string Util::formatTime(int32_t time) {
  time = std::max(time, 0);
  const auto pad = [](int32_t part) { return leftZeroPad(std::to_string(part), 2); };
  if (time < 3600) return pad(time / 60) + ":" + pad(time % 60);
  const int32_t hours = time / 3600;
  return pad(hours) + ":" + pad(time / 60 - hours * 60) + ":" + pad(time % 60);
}

std::string Util::leftZeroPad(std::string_view str, int32_t length) {
  const auto size = static_cast<int32_t>(str.size());
  if (size >= length) return std::string(str);
  return std::string(static_cast<size_t>(length - size), '0') + std::string(str);
}

int64_t Util::timestamp() { return LocalClock::now(); }

int64_t Util::secondsBetween(int64_t from, int64_t to) {
  int64_t difference = 0;
  if (!__builtin_sub_overflow(to, from, &difference)) return difference;
  // The difference does not fit, so the nearest bound in its direction stands in for it.
  return to > from ? INT64_MAX : INT64_MIN;
}

// An empty value counts as absent, so callers get either none or non-empty text.
std::optional<std::string> Util::getPref(std::string_view name) {
  const PrefStore& store = PrefStore::instance();
  if (store.has(name)) {
    std::string value = store.get(name);
    if (!value.empty()) {
      Log::debug("getPref ", name, ":", value);
      return value;
    }
  }
  Log::debug("getPref ", name, ":null");
  return std::nullopt;
}

int32_t Util::random(int32_t min, int32_t max) { return Random::range(min, max); }

// Multiplies step by step: 2 with p 3 goes 2, 4, 8. With p of 1 or less the loop does not run and
// f itself comes back, saturated.
double Util::doublePow(double f, int32_t p) {
  // The product stops once it saturates or no longer changes (a rate of 1, or one that has decayed to
  // 0), so a huge count costs no more than reaching the bound.
  double r = f;
  for (int32_t i = 1; i < p && std::fabs(r) < kMaxAmount; ++i) {
    const double next = r * f;
    if (next == r) break;
    r = next;
  }
  return saturate(r);
}

double Util::saturate(double amount) { return std::clamp(amount, -kMaxAmount, kMaxAmount); }

// Keeps 15 significant digits, fewer than the 17 a double may need, so reading the text back can
// differ in the last bits. From 1E+15 on it uses an exponent, which parseDouble() accepts.
std::string Util::doubleText(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  return buffer;
}

std::optional<double> Util::parseDouble(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan", hence the finite test.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<int32_t> Util::parseInt32(std::string_view text) { return parseInteger<int32_t>(text); }

std::optional<int64_t> Util::parseInt64(std::string_view text) { return parseInteger<int64_t>(text); }

// n separators give n + 1 pieces, empty ones included; empty text gives a single empty piece.
std::vector<std::string> Util::split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

bool Util::positionsEqual(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  // Compares squared length, so points closer than 1e-5 count as equal.
  return glm::dot(d, d) < 1e-10f;
}

glm::vec3 Util::moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  const glm::vec3 d = target - current;
  const float distance = glm::length(d);
  // Returning the target itself prevents overshoot, and the zero test avoids a division by zero
  // when maxDistance is negative.
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + d / distance * maxDistance;
}

bool Util::isInView(const glm::vec3& worldPos) {
  const Camera* camera = Camera::main();
  if (!camera) return false;
  const GameObject& eye = *camera->gameObject();
  const glm::vec3 toPoint = worldPos - eye.position();
  // A zero vector cannot be normalised, and a point behind a perspective camera can still project
  // into the 0 to 1 range, so both are ruled out first. Depth limits and objects in between are
  // not considered.
  if (glm::dot(toPoint, toPoint) == 0.0f || glm::dot(glm::normalize(toPoint), eye.forward()) <= 0.0f) return false;
  const glm::vec3 viewport = camera->worldToViewportPoint(worldPos);
  return viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f;
}

bool Util::isPointerOverWidget() {
  const auto& test = pointerOverWidgetTest();
  return test && test();
}

void Util::setPointerOverWidgetTest(std::function<bool()> test) { pointerOverWidgetTest() = std::move(test); }

// Lays the objects out as a grid, rows by falling z and columns by rising x. Coordinates are
// matched exactly, so a slight offset opens a row or column of its own. Cells without an object
// are null, and of two objects in one cell the later in the list stays.
std::vector<std::vector<GameObject*>> Util::sortTransforms(const std::vector<GameObject*>& list) {
  std::vector<float> xs;
  std::vector<float> zs;
  for (const GameObject* object : list) {
    const glm::vec3 p = object->position();
    if (std::find(xs.begin(), xs.end(), p.x) == xs.end()) xs.push_back(p.x);
    if (std::find(zs.begin(), zs.end(), p.z) == zs.end()) zs.push_back(p.z);
  }
  std::sort(xs.begin(), xs.end());
  std::sort(zs.begin(), zs.end(), std::greater<>());
  std::vector<std::vector<GameObject*>> grid(zs.size(), std::vector<GameObject*>(xs.size(), nullptr));
  for (GameObject* object : list) {
    const glm::vec3 p = object->position();
    const auto row = std::find(zs.begin(), zs.end(), p.z) - zs.begin();
    const auto column = std::find(xs.begin(), xs.end(), p.x) - xs.begin();
    grid[static_cast<size_t>(row)][static_cast<size_t>(column)] = object;
  }
  return grid;
}

float Util::textWidth(std::string_view text, const GlyphAdvance& advance) {
  if (!advance) return 0.0f;
  const std::string plain = clearFormat(std::string(text));
  float width = 0.0f;
  for (size_t at = 0; at < plain.size();) width += advance(nextCodePoint(plain, at));
  return width;
}

// Closing tags go only while an opening one remains, so text holding just a closing tag is
// returned unchanged. Each pass removes one opening tag, which ends the loop.
std::string Util::clearFormat(std::string text) {
  static constexpr std::string_view kOpen = "<color=";
  static constexpr std::string_view kClose = "</color>";
  while (text.find(kOpen) != std::string::npos) {
    for (size_t at = text.find(kClose); at != std::string::npos; at = text.find(kClose, at)) text.erase(at, kClose.size());
    const size_t open = text.find(kOpen);
    const size_t end = text.find('>', open);
    // An unclosed tag runs to the end of the text.
    text.erase(open, end == std::string::npos ? std::string::npos : end - open + 1);
  }
  return text;
}

// Centres image and text on 0 as one row. Widths 20 and 60 give -30 and -20: the image spans -40
// to -20 around its centre, and the text runs from -20 to 40.
Util::IconTextLayout Util::imageText(float imageWidth, float textWidth) {
  const float h = -(textWidth + imageWidth) / 2.0f;
  return {h + imageWidth / 2.0f, h + imageWidth};
}

// Same order, but the row ends at 0: widths 20 and 60 give -70 and -60.
Util::IconTextLayout Util::imageTextRight(float imageWidth, float textWidth) {
  return {imageWidth / 2.0f - (textWidth + imageWidth), imageWidth - (textWidth + imageWidth)};
}

// Centred like imageText() with the text first: widths 20 and 60 put the image's centre at 30 and
// the text's left edge at -40.
Util::IconTextLayout Util::textImageRight(float imageWidth, float textWidth) {
  const float h = -(textWidth + imageWidth) / 2.0f;
  return {h + textWidth + imageWidth / 2.0f, h};
}
