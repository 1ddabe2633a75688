/*
 * Reads two documents into tuning values and lookup tables, and gives up on the whole load at the
 * first value or entry that breaks a rule. load() empties everything, fills the tuning values from
 * the JSON in "Global", then parses "BuildData", text split by "|" into sections, ";" into entries
 * and "," into fields. The sections are handled in a fixed order (scenes, resource kinds, building
 * kinds, then one section of levels per building kind) because later ones are checked against
 * earlier ones. Records are stored under text keys such as "Build2:Level7", which the getters
 * rebuild from their arguments.
 */
#include "core/Config.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <variant>

#include "core/GameFlags.h"
#include "core/ResourcesTools.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace {
// Limits only what getBuildCount() reports; loading still reads and checks every kind in the
// document.
constexpr int32_t kDemoBuildCount = 5;
// Highest site variant a scene entry may name; variants count from 1.
constexpr int32_t kSiteVariants = 4;
// Bounds that keep every amount of gold finite and not negative.
constexpr double kMaxBaseGold = 1e15;

// Both ends are allowed values: loadGlobal() refuses only what lies below low or above high.
struct Range {
  double low, high;
};

std::string numberText(double value) { return Util::doubleText(value); }

// Products saturate (Formula), so a large factor is safe; only the sign matters.
constexpr Range kGoldFactor{0.0, Util::kMaxAmount};

// Ties a JSON key to the variable it fills. The pointer type also chooses the check: an int32_t
// target takes only whole numbers that fit 32 bits, a double target takes the number as it is.
struct GlobalKey {
  const char* key;
  std::variant<double*, int32_t*> field;
  std::optional<Range> range = std::nullopt;
};

// reset() and loadGlobal() both walk this table, so a row added here is zeroed and read without
// further code. A row without a range is checked only for its number type.
const GlobalKey kGlobalKeys[] = {
    // A growth factor per site: negative would make gold negative, large would overflow it early.
    {"build_bonus_rate", &Config::GLOBAL_BUILD_BONUS_RATE, Range{0.0, 10.0}},
    // The other gold factors: negative would make a site or a gift take gold away.
    {"gold_in_lvup_rate", &Config::GLOBAL_GOLD_IN_LVUP_RATE, kGoldFactor},
    {"gold_in_evo_rate", &Config::GLOBAL_GOLD_IN_EVO_RATE, kGoldFactor},
    {"plane_bonus_rate", &Config::GLOBAL_PLANE_BOUNS_RATE, kGoldFactor},
    {"big_box_rate", &Config::GLOBAL_BIG_BOX_RATE, kGoldFactor},
    // Seconds of income a site pays: at most a day, as the catch-up.
    {"build_time", &Config::GLOBAL_BUILD_TIME, Range{0.0, 86400.0}},
    {"build_speed_max", &Config::GLOBAL_BUILD_SPEED_MAX},
    {"build_speed_min", &Config::GLOBAL_BUILD_SPEED_MIN},
    {"small_box_rate", &Config::GLOBAL_SMALL_BOX_RATE, kGoldFactor},
    {"small_box_percent", &Config::GLOBAL_SMALL_BOX_PERCENT},
    {"drone_count", &Config::GLOBAL_DRONE_COUNT},
    {"drone_interval", &Config::GLOBAL_DRONE_INTERVAL},
    {"speed_up_count", &Config::GLOBAL_SPEED_UP_COUNT},
    {"speed_up_time", &Config::GLOBAL_SPEED_UP_TIME},
    {"speed_up_interval", &Config::GLOBAL_SPEED_UP_INTERVAL},
};

// A JSON number, or a string holding one.
std::optional<double> globalNumber(const nlohmann::json& value) {
  // Booleans, null, arrays and objects reach the nullopt at the end, which loadGlobal() reports as
  // not a number.
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return Util::parseDouble(value.get<std::string>());
  return std::nullopt;
}

// One section of "BuildData" split into entries and fields, with the context for error messages.
struct Section {
  // The complete prefix for error messages, such as "BuildData: section 1 (resource kinds)".
  std::string name;
  // Indexed by entry, then by field; it ends early when reading stopped at a faulty entry.
  std::vector<std::vector<std::string>> entries;
};

std::string entryText(const std::vector<std::string>& fields) { return "\"" + Util::joinList(fields) + "\""; }
}  // namespace

std::string Config::SceneData::toString() const {
  return "regionId:" + std::to_string(regionId) + " regionType:" + std::to_string(regionType) +
         " buildType:" + std::to_string(buildType);
}

std::string Config::ResourcesData::toString() const {
  return "id:" + std::to_string(id) + " nameTextId:" + std::to_string(nameTextId);
}

std::string Config::RequiresData::toString() const {
  return "resourcesId:" + std::to_string(resourcesId) + " resourcesQuantity:" + std::to_string(resourcesQuantity);
}

std::string Config::BuildData::toString() const {
  return "id:" + std::to_string(id) + " nameTextId:" + std::to_string(nameTextId) + " gold:" + numberText(gold) +
         " maxLevel:" + std::to_string(maxLevel);
}

std::string Config::BuildLevelData::toString() const {
  std::string text = "level:" + std::to_string(level) + " price:" + numberText(price);
  for (size_t j = 0; j < requiresList.size(); ++j)
    text += " requires:" + std::to_string(j) + "=" + requiresList[j].toString();
  return text + " producesResourcesId:" + std::to_string(producesResourcesId) +
         " producesResourcesQuantity:" + std::to_string(producesResourcesQuantity);
}

Config& Config::getInstance() {
  static Config instance;
  return instance;
}

// With 8 kinds loaded the demo reports 5; with only 3 loaded it reports 3, the same as the full
// game.
int32_t Config::getBuildCount() const {
  const auto count = static_cast<int32_t>(mBuild.size());
  return GameFlags::DEMO ? std::min(count, kDemoBuildCount) : count;
}

// The reference points into the table, so it is valid only until reset() or load() clears it. An
// unknown id is logged and gives a shared blank record with gold 0 and maxLevel 0, so callers need
// no null test.
const Config::BuildData& Config::getBuild(int32_t buildId) const {
  static const BuildData kNone;
  const std::string key = "Build" + std::to_string(buildId);
  if (auto found = mBuild.find(key); found != mBuild.end()) return found->second;
  Log::error("Config: no record ", key);
  return kNone;
}

// The level number is the one written in the document, not a position in the section: level 3 of
// kind 2 is found under "Build2:Level3". A miss is logged and gives a blank record, as in
// getBuild().
const Config::BuildLevelData& Config::getBuildLevel(int32_t buildId, int32_t level) const {
  static const BuildLevelData kNone;
  const std::string key = "Build" + std::to_string(buildId) + ":Level" + std::to_string(level);
  if (auto found = mBuildLevel.find(key); found != mBuildLevel.end()) return found->second;
  Log::error("Config: no record ", key);
  return kNone;
}

// The index is the entry's position in the scene section, counted from 0; it is not a field of the
// record.
const Config::SceneData& Config::getScene(int32_t index) const {
  static const SceneData kNone;
  const std::string key = "Scene" + std::to_string(index);
  if (auto found = mSceneData.find(key); found != mSceneData.end()) return found->second;
  Log::error("Config: no record ", key);
  return kNone;
}

void Config::reset() {
  mResources.clear();
  mBuild.clear();
  mBuildLevel.clear();
  mSceneData.clear();
  mBuildOrder.clear();
  mLoadError.clear();
  // The generic lambda lets one statement write 0 through either pointer type.
  for (const GlobalKey& entry : kGlobalKeys) std::visit([](auto* field) { *field = 0; }, entry.field);
}

// The result is false in every case, so a loader can record the message, log it and leave in one
// return statement.
bool Config::fail(std::string message) {
  mLoadError = std::move(message);
  Log::line(mLoadError, Log::Level::error);
  return false;
}

// Clearing first lets a second load succeed, as leftovers would trip the duplicate checks. After a
// failure the records read so far stay in the tables, so callers must go by the result and not by
// the counts.
bool Config::load() {
  reset();
  return loadGlobal() && loadBuildData();
}

bool Config::loadGlobal() {
  const std::optional<std::string> text = Resources::loadText("Global");
  if (!text) return fail("Global: the document is missing");
  // The false argument turns off exceptions: bad syntax gives a discarded value, which the next
  // line tests.
  const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return fail("Global: the document is not a JSON object");
  for (const GlobalKey& entry : kGlobalKeys) {
    // An absent key is no failure: the variable keeps the 0 that reset() gave it. A key that is
    // present with a bad value does stop the load.
    if (!document.contains(entry.key)) {
      Log::warning("Global: ", entry.key, " is absent, 0 is used");
      continue;
    }
    const std::optional<double> number = globalNumber(document[entry.key]);
    const std::string where = std::string("Global: entry \"") + entry.key + "\" holds " + document[entry.key].dump();
    if (!number) return fail(where + ", which is not a number");
    if (entry.range && (*number < entry.range->low || *number > entry.range->high))
      return fail(where + ", which is outside " + numberText(entry.range->low) + " to " +
                  numberText(entry.range->high));
    if (auto* real = std::get_if<double*>(&entry.field)) {
      **real = *number;
    } else {
      // Converting to an integer and back drops a fraction: 2.5 comes back as 2 and is refused.
      // 3000000000 survives that comparison but is above the 32-bit maximum.
      if (*number != static_cast<double>(static_cast<int64_t>(*number)) ||
          *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max())
        return fail(where + ", which is not a 32-bit whole number");
      *std::get<int32_t*>(entry.field) = static_cast<int32_t>(*number);
    }
  }
  return true;
}

bool Config::loadBuildData() {
  const std::optional<std::string> text = Resources::loadText("BuildData");
  if (!text) return fail("BuildData: the document is missing");
  const std::vector<std::string> sectionTexts = Util::split(*text, '|');
  // This lets sections 0 to 2 be indexed without a further test; the level sections are tested one
  // by one when their turn comes.
  if (sectionTexts.size() < 3)
    return fail("BuildData: expected sections for scenes, resources and buildings, found " +
                std::to_string(sectionTexts.size()) + " section(s)");

  // Splits section `index` into entries of `fieldCount` fields, or fails naming the entry.
  std::optional<std::string> error;
  // All the helpers below share error, which keeps the first problem found. The field count
  // checked here is what lets integer() and real() index fields without a bounds test.
  auto readSection = [&](size_t index, std::string name, size_t fieldCount) {
    Section section{"BuildData: section " + std::to_string(index) + " (" + std::move(name) + ")", {}};
    std::vector<std::string> entries = Util::split(sectionTexts[index], ';');
    for (size_t i = 0; i < entries.size() && !error; ++i) {
      std::vector<std::string> fields = Util::split(entries[i], ',');
      const std::string where = section.name + ", entry " + std::to_string(i);
      // Tested before the field count, so a stray separator gets its own message instead of a
      // complaint about missing fields.
      if (entries[i].find_first_not_of(" \t\r\n") == std::string::npos)
        error = where + " is empty (a stray \";\" or \"|\"?)";
      else if (fields.size() != fieldCount)
        error = where + " " + entryText(fields) + ": expected " + std::to_string(fieldCount) + " fields, found " +
                std::to_string(fields.size());
      // A faulty entry is added too, but the loops that convert entries test error first and so do
      // not reach it.
      section.entries.push_back(std::move(fields));
    }
    return section;
  };
  // Field `field` of entry `entry` as a number, or fails naming it.
  auto integer = [&](const Section& section, size_t entry, size_t field) -> int32_t {
    // A failed conversion sets error and returns 0 so that the caller can finish building its
    // record; the caller must look at error before it relies on any of the values.
    const auto value = Util::parseInt32(section.entries[entry][field]);
    if (!value && !error)
      error = section.name + ", entry " + std::to_string(entry) + " " + entryText(section.entries[entry]) +
              ": field " + std::to_string(field) + " is not a whole number";
    return value.value_or(0);
  };
  // Same contract as integer(), for fields that may hold a fraction.
  auto real = [&](const Section& section, size_t entry, size_t field) -> double {
    const auto value = Util::parseDouble(section.entries[entry][field]);
    if (!value && !error)
      error = section.name + ", entry " + std::to_string(entry) + " " + entryText(section.entries[entry]) +
              ": field " + std::to_string(field) + " is not a number";
    return value.value_or(0.0);
  };
  // For rules on values already converted. Because an earlier message is kept, several checks can
  // follow one another without else branches, and the first that fails is the one reported.
  auto entryError = [&](const Section& section, size_t entry, const std::string& problem) {
    if (!error) error = section.name + ", entry " + std::to_string(entry) + " " + entryText(section.entries[entry]) + ": " + problem;
  };

  const Section scenes = readSection(0, "scene sequence", 3);
  for (size_t i = 0; i < scenes.entries.size() && !error; ++i) {
    // Values in braces are evaluated left to right, so the leftmost bad field is the one named in
    // the error.
    const SceneData scene{integer(scenes, i, 0), integer(scenes, i, 1), integer(scenes, i, 2)};
    // An entry "2,1,3" needs the template Region2-1 in the catalogue and asks for site variant 3.
    const std::string region = "Region" + std::to_string(scene.regionId) + "-" + std::to_string(scene.regionType);
    // A field that failed to convert reads 0 here, so the checks below would blame a region the
    // document never named.
    if (error) break;
    if (!ResourcesTools::hasPrefab(region))
      entryError(scenes, i, "the region template " + region + " is not in the asset catalogue");
    else if (scene.buildType < 1 || scene.buildType > kSiteVariants)
      entryError(scenes, i, "the site variant must be 1 to " + std::to_string(kSiteVariants));
    // Keys come from the position, so they run from Scene0 without gaps and the same region may
    // occur many times in the sequence.
    mSceneData["Scene" + std::to_string(i)] = scene;
  }
  if (error) return fail(*error);

  const Section resources = readSection(1, "resource kinds", 2);
  for (size_t i = 0; i < resources.entries.size() && !error; ++i) {
    // The document puts the id first and the name text second, the struct the other way round,
    // hence index 1 before 0.
    const ResourcesData record{integer(resources, i, 1), integer(resources, i, 0)};
    // emplace() does not overwrite: for a key already present it returns false in second, which
    // reveals the duplicate.
    if (!error && !mResources.emplace("Resources" + std::to_string(record.id), record).second)
      entryError(resources, i, "resource id " + std::to_string(record.id) + " appears twice");
  }
  // The ids are distinct, so if there are n of them and each of 1 to n is found, there can be no
  // others. Ids 1, 2 and 4 count as three, and the search fails at 3.
  for (int32_t id = 1; id <= getResourcesCount() && !error; ++id)
    if (!mResources.count("Resources" + std::to_string(id)))
      error = resources.name + ": resource ids must run from 1 to " + std::to_string(getResourcesCount()) +
              " without gaps; id " + std::to_string(id) + " is missing";
  if (error) return fail(*error);

  const Section builds = readSection(2, "building kinds", 4);
  for (size_t i = 0; i < builds.entries.size() && !error; ++i) {
    // Document order is id, name text, base gold, maxLevel; the first two are swapped to suit the
    // struct.
    const BuildData record{integer(builds, i, 1), integer(builds, i, 0), real(builds, i, 2), integer(builds, i, 3)};
    if (error) break;
    if (record.maxLevel < 1) entryError(builds, i, "maxLevel must be at least 1");
    if (record.gold < 0 || record.gold > kMaxBaseGold)
      entryError(builds, i, "the base gold must be 0 to " + numberText(kMaxBaseGold));
    // A building kind produces the resource with its own id, so that id must exist as a resource.
    // Ids below 1 pass this test but not the gap check: 0, 1 and 2 count as three kinds, and 3 is
    // then missing.
    if (record.id > getResourcesCount())
      entryError(builds, i, "the kind produces resource " + std::to_string(record.id) + ", which is not a resource kind");
    if (!ResourcesTools::hasPrefab("Build" + std::to_string(record.id) + "-1"))
      entryError(builds, i, "no site templates Build" + std::to_string(record.id) + "-1 to -4 in the asset catalogue");
    if (!error && !mBuild.emplace("Build" + std::to_string(record.id), record).second)
      entryError(builds, i, "building id " + std::to_string(record.id) + " appears twice");
    mBuildOrder.push_back(record.id);
  }
  // The same gap check as for resources. The section numbers computed from the ids below rely on
  // it.
  for (int32_t id = 1; id <= static_cast<int32_t>(mBuild.size()) && !error; ++id)
    if (!mBuild.count("Build" + std::to_string(id)))
      error = builds.name + ": building ids must run from 1 to " + std::to_string(mBuild.size()) +
              " without gaps; id " + std::to_string(id) + " is missing";
  if (error) return fail(*error);

  // The kinds are visited in document order, but each one's section is found by its id, so
  // reordering the building entries does not move the level sections.
  for (const int32_t id : mBuildOrder) {
    const BuildData& kind = mBuild.at("Build" + std::to_string(id));
    // Sections 0 to 2 are the fixed ones, so the levels of kind 1 are in section 3 and those of
    // kind 4 in section 6.
    const auto sectionIndex = static_cast<size_t>(id) + 2;
    if (sectionIndex >= sectionTexts.size())
      return fail("BuildData: section " + std::to_string(sectionIndex) + " (levels of building kind " +
                  std::to_string(id) + ") is missing");
    const Section levels = readSection(sectionIndex, "levels of building kind " + std::to_string(id), 5);
    for (size_t i = 0; i < levels.entries.size() && !error; ++i) {
      BuildLevelData record;
      record.level = integer(levels, i, 0);
      record.price = real(levels, i, 1);
      // Both quantities are converted for every kind, so they must be whole numbers even where the
      // kind does not use them: kind 1 uses neither, kind 2 only the second.
      const int32_t qA = integer(levels, i, 2);
      const int32_t qB = integer(levels, i, 3);
      // The required resources follow from the kind: its two predecessors' products.
      if (id == 2) record.requiresList = {{1, qB}};
      // Kind 5 needs qA units of resource 3 and qB units of resource 4. Kind 1 matches neither
      // condition and keeps an empty list.
      if (id > 2) record.requiresList = {{id - 2, qA}, {id - 1, qB}};
      record.producesResourcesId = id;
      record.producesResourcesQuantity = integer(levels, i, 4);
      if (error) break;
      // Covers the price, the output and the quantities that made it into requiresList.
      const bool negative = record.price < 0 || record.producesResourcesQuantity < 0 ||
                            std::any_of(record.requiresList.begin(), record.requiresList.end(),
                                        [](const RequiresData& r) { return r.resourcesQuantity < 0; });
      if (negative) entryError(levels, i, "prices and quantities cannot be negative");
      const std::string key = "Build" + std::to_string(id) + ":Level" + std::to_string(record.level);
      if (!error && !mBuildLevel.emplace(key, record).second)
        entryError(levels, i, "level " + std::to_string(record.level) + " appears twice");
    }
    // The levels may be listed in any order, but each one from 1 to maxLevel must be there, so
    // getBuildLevel() finds every level in that span.
    for (int32_t level = 1; level <= kind.maxLevel && !error; ++level)
      if (!mBuildLevel.count("Build" + std::to_string(id) + ":Level" + std::to_string(level)))
        error = levels.name + ": level " + std::to_string(level) + " is missing (maxLevel is " +
                std::to_string(kind.maxLevel) + ")";
    if (error) return fail(*error);
    const std::string firstKey = "Build" + std::to_string(id) + ":Level1";
    // at() finds this key because maxLevel is at least 1, so the loop above has already confirmed
    // level 1.
    Log::debug("key:", firstKey, " ", mBuildLevel.at(firstKey).toString());
  }
  return true;
}
