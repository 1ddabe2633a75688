/*
 * Decides whether a set of stored values is fit to be a save, by testing the text under each known
 * key against a rule. Small factories build the rules as functions from text to yes or no, one
 * table pairs them with keys, and problem() walks that table and words the first refusal. The
 * values are only read, never corrected.
 */
#include "core/SaveCheck.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

#include "core/Util.h"
#include "engine/LocalClock.h"

namespace {
// Equals Player::kMaxBuildQueue and must move with it.
constexpr size_t kMostQueued = 5;

using Rule = std::function<bool(std::string_view)>;

// Parses as 64 bits before comparing, so 2147483648 is read correctly and then refused by the
// default upper bound.
Rule integer(int64_t least, int64_t most = std::numeric_limits<int32_t>::max()) {
  return [=](std::string_view text) {
    const auto value = Util::parseInt64(text);
    return value && *value >= least && *value <= most;
  };
}

Rule time() { return integer(0, std::numeric_limits<int64_t>::max()); }

// The upper limit is the one Util::saturate() clamps to, so a saturated total still passes.
Rule amount() {
  return [](std::string_view text) {
    const auto value = Util::parseDouble(text);
    return value && std::isfinite(*value) && *value >= 0.0 && *value <= Util::kMaxAmount;
  };
}

// Splitting gives at least one piece and keeps empty ones, so "1,,2" is three pieces and fails on
// the middle one under integer() or templateName().
Rule list(Rule piece, size_t most = std::numeric_limits<size_t>::max()) {
  return [=](std::string_view text) {
    const auto pieces = Util::split(text, ',');
    if (pieces.size() > most) return false;
    for (const std::string& each : pieces)
      if (!piece(each)) return false;
    return true;
  };
}

bool templateName(std::string_view text) {
  if (text.empty()) return false;
  // The cast matters: isalnum() is undefined for a negative char, which a byte past 127 can be.
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  return true;
}

bool boolean(std::string_view text) { return text == "true" || text == "false"; }

struct KeyRule {
  const char* key;
  Rule accepts;
  const char* form;
};

// Row order decides which of several faults is reported. The lower bounds let marker values
// through: -1 in PlayerResources is Player::kLocked, 0 in PlayerBuildQueue a free building.
const std::vector<KeyRule>& rules() {
  static const std::vector<KeyRule> table = {
      {"GameRegionList", list(templateName, 2), "at most two template names"},
      {"GameBuildList", list(templateName, 1), "one template name"},
      {"GameSceneIndex", integer(0), "a whole number from 0"},
      {"GameBuildStartTime", time(), "a time"},
      {"GameBlockGoldTotalPool", amount(), "an amount"},
      {"GameBuildCount", integer(0), "a whole number from 0"},
      {"GameOfflineIncomeIndex", integer(-1), "a whole number from -1"},
      {"GameSaveTime", time(), "a time"},
      {"GameFreeBuildGift", amount(), "an amount"},
      {"PlayerResources", list(integer(-1)), "whole numbers from -1"},
      {"PlayerBuildLevel", list(integer(1)), "levels from 1"},
      {"PlayerBuild", list(integer(0)), "whole numbers from 0"},
      {"PlayerBuildGrade", list(integer(1)), "grades from 1"},
      {"PlayerBuildQueue", list(integer(0, 1000), kMostQueued), "at most five building ids"},
      {"PlayerBuildCount", integer(0), "a whole number from 0"},
      {"PlayerGoldLastTime", time(), "a time"},
      {"PlayerGoldPool", amount(), "an amount"},
      {"PlayerGold", amount(), "an amount"},
      {"PlayerDiamon", integer(0), "a whole number from 0"},
      {"PlayerUnlockBuildId", integer(0), "a whole number from 0"},
      {"game_first_star", LocalClock::isDate, "a date yyyy-MM-dd"},
      {"SpeedUpDate", LocalClock::isDate, "a date yyyy-MM-dd"},
      {"SpeedUpCount", integer(0), "a whole number from 0"},
      {"GiftDroneDate", LocalClock::isDate, "a date yyyy-MM-dd"},
      {"GiftDroneCount", integer(0), "a whole number from 0"},
      {"BackgroundMusicMute", boolean, "true or false"},
      {"SoundMute", boolean, "true or false"},
      {"VibrateOn", boolean, "true or false"},
      {"BuildVibrateOn", boolean, "true or false"},
  };
  return table;
}
}  // namespace

namespace SaveCheck {
std::string problem(const PrefStore::Values& values) {
  for (const KeyRule& rule : rules()) {
    const auto found = values.find(rule.key);
    if (found == values.end() || found->second.empty() || rule.accepts(found->second)) continue;
    // With PlayerGold at -5 this reads: PlayerGold holds "-5", not an amount.
    return std::string(rule.key) + " holds \"" + found->second + "\", not " + rule.form;
  }
  return {};
}
}  // namespace SaveCheck
