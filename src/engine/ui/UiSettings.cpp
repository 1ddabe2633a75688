/*
 * Each reader looks up one key, checks the JSON type or element count, and only then converts, so
 * a conversion is not tried on a value that would make it throw. A missing key returns the
 * fallback silently, while a value of the wrong shape goes through complain() first. The array
 * readers share numbers(), and color() also accepts strings through parseHexColor(), which logs
 * nothing itself and leaves the report to its caller.
 */
#include "engine/ui/UiSettings.h"

#include "engine/Log.h"

using nlohmann::json;

namespace {
void complain(const char* owner, const char* key, const char* expected) {
  Log::write(owner, ": setting \"", key, "\" is not ", expected, "; using the default");
}

// Both bounds are inclusive, and one element that is not a number rejects the whole array. After a
// true result, callers may index up to minCount - 1 without another check.
bool numbers(const json& value, size_t minCount, size_t maxCount) {
  if (!value.is_array() || value.size() < minCount || value.size() > maxCount) return false;
  for (const auto& item : value)
    if (!item.is_number()) return false;
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

namespace UiSettings {
glm::vec2 vec2(const json& settings, const char* key, const glm::vec2& fallback, const char* owner) {
  // find() also gives end() when settings is not an object, so null settings yield the fallback
  // without a log line.
  const auto found = settings.find(key);
  if (found == settings.end()) return fallback;
  if (!numbers(*found, 2, 2)) {
    complain(owner, key, "[x, y]");
    return fallback;
  }
  return {(*found)[0].get<float>(), (*found)[1].get<float>()};
}

glm::vec4 vec4(const json& settings, const char* key, const glm::vec4& fallback, const char* owner) {
  const auto found = settings.find(key);
  if (found == settings.end()) return fallback;
  if (!numbers(*found, 4, 4)) {
    complain(owner, key, "four numbers");
    return fallback;
  }
  return {(*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>(), (*found)[3].get<float>()};
}

glm::vec4 color(const json& settings, const char* key, const glm::vec4& fallback, const char* owner) {
  const auto found = settings.find(key);
  if (found == settings.end()) return fallback;
  if (found->is_string()) {
    // A string that does not parse must not return here: it falls through to the complaint at the
    // end.
    if (auto parsed = parseHexColor(found->get<std::string>())) return *parsed;
  } else if (numbers(*found, 3, 4)) {
    const auto& c = *found;
    return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c.size() > 3 ? c[3].get<float>() : 1.0f};
  }
  complain(owner, key, "a colour ([r, g, b(, a)] or \"#RRGGBB(AA)\")");
  return fallback;
}

float number(const json& settings, const char* key, float fallback, const char* owner) {
  const auto found = settings.find(key);
  if (found == settings.end()) return fallback;
  if (!found->is_number()) {
    complain(owner, key, "a number");
    return fallback;
  }
  return found->get<float>();
}

bool flag(const json& settings, const char* key, bool fallback, const char* owner) {
  const auto found = settings.find(key);
  if (found == settings.end()) return fallback;
  // The numbers 0 and 1 are not booleans in JSON, so they are reported and give the fallback.
  if (!found->is_boolean()) {
    complain(owner, key, "true or false");
    return fallback;
  }
  return found->get<bool>();
}

std::string text(const json& settings, const char* key, const std::string& fallback, const char* owner) {
  const auto found = settings.find(key);
  if (found == settings.end()) return fallback;
  if (!found->is_string()) {
    complain(owner, key, "a text");
    return fallback;
  }
  return found->get<std::string>();
}

std::optional<glm::vec4> parseHexColor(std::string_view text) {
  // Only these two lengths leave whole digit pairs after the '#', which keeps text[i + 1] inside
  // the text and channel below 4.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
    const int high = hexDigit(text[i]);
    const int low = hexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "#FF8000" gives 255, 128 and 0, so about (1.0, 0.502, 0.0); with no fourth pair, alpha keeps
    // its initial 1.
    channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return glm::vec4(channels[0], channels[1], channels[2], channels[3]);
}
}  // namespace UiSettings
