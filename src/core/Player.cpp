/*
 * Holds the player's gold, resources, building levels and build queue, and applies the rules for
 * building, upgrading and earning. init() sizes the lists from Config and then lays the saved
 * values over them, so Config has to be ready first. An order goes through build(), which pays the
 * resources and queues the id; buildStart() counts it, and buildFinish() hands out the product and
 * takes the entry off the queue. Gold earned over time gathers in a pool that flushGoldPool()
 * brings up to date and getGoldPool() empties.
 */
#include "core/Player.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/Config.h"
#include "core/Formula.h"
#include "core/GameFlags.h"
#include "core/Util.h"
#include "engine/Dump.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"

namespace {
constexpr int32_t kBuildGrades = 4;  // icon variants per kind

// Ids start at 1 and the lists at 0, so id 1 reads values[0]; an id out of range gives `outside`,
// which lets the getters below take any id.
int32_t entryOf(const std::vector<int32_t>& values, int32_t id, int32_t outside) {
  if (id < 1 || static_cast<size_t>(id) > values.size()) return outside;
  return values[static_cast<size_t>(id - 1)];
}

// Restores list `key` into `values`, piece i into entry i; a piece that does not parse or breaks `valid`
// keeps the entry's initial value. Extra pieces are ignored.
void readList(const char* key, std::vector<int32_t>& values, const std::function<bool(size_t, int32_t)>& valid) {
  const std::optional<std::string> stored = Util::getPref(key);
  if (!stored) return;
  const std::vector<std::string> pieces = Util::split(*stored, ',');
  for (size_t i = 0; i < values.size() && i < pieces.size(); ++i) {
    const std::optional<int32_t> value = Util::parseInt32(pieces[i]);
    if (value && valid(i, *value))
      values[i] = *value;
    else
      Log::write("Player load: ", key, " entry ", i, " \"", pieces[i], "\" is not usable, keeping ", values[i]);
  }
  if (pieces.size() < values.size())
    Log::write("Player load: ", key, " holds ", pieces.size(), " of ", values.size(),
               " entries, the rest keep their initial values");
}

template <class Value, class Parse>
void readValue(const char* key, Value& field, Parse parse, const std::function<bool(Value)>& valid) {
  const std::optional<std::string> stored = Util::getPref(key);
  if (!stored) return;
  const auto value = parse(*stored);
  if (value && valid(*value))
    field = *value;
  else
    Log::write("Player load: ", key, " \"", *stored, "\" is not usable, keeping ", field);
}

template <class Value>
bool any(Value) {
  return true;
}

// NaN fails both comparisons, so it is refused as well.
bool isAmount(double value) { return value >= 0.0 && value <= Util::kMaxAmount; }

// Counts and units stop at the 32-bit limit instead of wrapping round.
int32_t saturatingAdd(int32_t value, int32_t quantity) {
  int32_t sum = 0;
  // 2147483640 + 10 does not fit, so the result is 2147483647.
  if (!__builtin_add_overflow(value, quantity, &sum)) return sum;
  return quantity > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}
}  // namespace

Player& Player::getInstance() {
  static Player instance;
  return instance;
}

void Player::reset() { *this = Player(); }

void Player::init() {
  const Config& config = Config::getInstance();
  const auto resources = static_cast<size_t>(config.getResourcesCount());
  const auto builds = static_cast<size_t>(config.getBuildCount());
  mResources.assign(resources, kLocked);
  // The first resource is open from the start; a locked one opens in incResources().
  if (!mResources.empty()) mResources[0] = 0;
  mBuildLevel.assign(builds, 1);
  mBuild.assign(builds, 0);
  mBuildGrade.assign(builds, 1);
  mBuildCount = 0;
  mUnlockBuildId = 0;
  mGoldLastTime = 0;
  mGoldPool = 0;
  mBuildQueue.clear();
  // Comes last: readList() fills only entries that exist, and isBuildId() checks ids against the
  // size of mBuildLevel.
  load();
}

void Player::load() {
  const Config& config = Config::getInstance();
  readList("PlayerResources", mResources, [](size_t i, int32_t value) { return value >= (i == 0 ? 0 : kLocked); });
  readList("PlayerBuildLevel", mBuildLevel, [&](size_t i, int32_t value) {
    return value >= 1 && value <= config.getBuild(static_cast<int32_t>(i) + 1).maxLevel;
  });
  readList("PlayerBuild", mBuild, [](size_t, int32_t value) { return value >= 0; });
  readList("PlayerBuildGrade", mBuildGrade, [](size_t, int32_t value) { return value >= 1 && value <= kBuildGrades; });
  if (const std::optional<std::string> stored = Util::getPref("PlayerBuildQueue")) {
    for (const std::string& piece : Util::split(*stored, ',')) {
      const std::optional<int32_t> id = Util::parseInt32(piece);
      // 0 is a valid entry: it stands for the free site that buildFinish() queues.
      if (!id || (*id != 0 && !isBuildId(*id)))
        Log::write("Player load: PlayerBuildQueue entry \"", piece, "\" is not a building id, left out");
      else if (mBuildQueue.size() >= static_cast<size_t>(kMaxBuildQueue))
        Log::write("Player load: PlayerBuildQueue holds more than ", kMaxBuildQueue, " entries, \"", piece, "\" left out");
      else
        mBuildQueue.push_back(*id);
    }
  }
  readValue<int32_t>("PlayerBuildCount", mBuildCount, Util::parseInt32, [](int32_t value) { return value >= 0; });
  readValue<int64_t>("PlayerGoldLastTime", mGoldLastTime, Util::parseInt64,
                     [](int64_t value) { return value >= 0 && value <= Util::kMaxTimestamp; });
  readValue<double>("PlayerGoldPool", mGoldPool, Util::parseDouble, isAmount);
  readValue<double>("PlayerGold", mGold, Util::parseDouble, isAmount);
  readValue<int32_t>("PlayerDiamon", mDiamond, Util::parseInt32, any<int32_t>);
  readValue<int32_t>("PlayerUnlockBuildId", mUnlockBuildId, Util::parseInt32, any<int32_t>);
}

void Player::save() const {
  if (GameFlags::Loading) return;
  PrefStore& store = PrefStore::instance();
  PrefStore::Transaction transaction(store);
  store.set("PlayerResources", Util::joinList(mResources));
  store.set("PlayerBuildLevel", Util::joinList(mBuildLevel));
  store.set("PlayerBuild", Util::joinList(mBuild));
  store.set("PlayerBuildGrade", Util::joinList(mBuildGrade));
  store.set("PlayerBuildQueue", Util::joinList(mBuildQueue));
  store.set("PlayerBuildCount", std::to_string(mBuildCount));
  store.set("PlayerGoldLastTime", std::to_string(mGoldLastTime));
  store.set("PlayerGoldPool", Util::doubleText(mGoldPool));
  store.set("PlayerGold", Util::doubleText(mGold));
  store.set("PlayerDiamon", std::to_string(mDiamond));
  store.set("PlayerUnlockBuildId", std::to_string(mUnlockBuildId));
}

int32_t Player::getResources(int32_t resourcesId) const { return entryOf(mResources, resourcesId, kLocked); }

int32_t Player::getBuildLevel(int32_t buildId) const { return entryOf(mBuildLevel, buildId, 1); }

int32_t Player::getBuildCount(int32_t buildId) const { return entryOf(mBuild, buildId, 0); }

int32_t Player::getBuildGrade(int32_t buildId) const { return entryOf(mBuildGrade, buildId, 1); }

bool Player::isBuildId(int32_t buildId) const {
  return buildId >= 1 && static_cast<size_t>(buildId) <= mBuildLevel.size();
}

bool Player::checkBuildRequires(int32_t buildId, int32_t level) const {
  const Config::BuildLevelData& row = Config::getInstance().getBuildLevel(buildId, level);
  // A level with no requirements passes, since all_of() over an empty list is true.
  return std::all_of(row.requiresList.begin(), row.requiresList.end(), [&](const Config::RequiresData& need) {
    return getResources(need.resourcesId) >= need.resourcesQuantity;
  });
}

bool Player::isBuildLock(int32_t buildId) const {
  // Looks at level 1 whatever the building's level is: a kind is locked while a resource its first
  // level requires is locked.
  const Config::BuildLevelData& row = Config::getInstance().getBuildLevel(buildId, 1);
  return std::any_of(row.requiresList.begin(), row.requiresList.end(),
                     [&](const Config::RequiresData& need) { return isResourcesLock(need.resourcesId); });
}

std::vector<int32_t> Player::quickBuildList() const {
  const auto kinds = static_cast<int32_t>(mBuildLevel.size());
  std::vector<int32_t> list;
  // Kinds that can be paid for now go first, highest id first, and this pass has no limit; the
  // second pass fills up with open kinds that cannot be paid for yet.
  for (int32_t k = kinds; k >= 1; --k)
    if (checkBuildRequires(k, getBuildLevel(k))) list.push_back(k);
  // The limit is checked after each kind: five affordable kinds can be followed by one more.
  for (int32_t k = kinds; k >= 1; --k) {
    if (!isBuildLock(k) && std::find(list.begin(), list.end(), k) == list.end()) list.push_back(k);
    if (list.size() >= static_cast<size_t>(kMaxBuildQueue)) break;
  }
  return list;
}

// True for levels 9, 19, 29 and so on, the last step before a round ten.
bool Player::isEvolveLevel(int32_t level) { return std::to_string(level).back() == '9'; }

double Player::getUpgradePrice(int32_t buildId) const {
  const int32_t level = getBuildLevel(buildId);
  const double price = Config::getInstance().getBuildLevel(buildId, level).price;
  // A row price of 200 becomes 1000 at level 9.
  return isEvolveLevel(level) ? price * 5 : price;
}

int32_t Player::quickUpgradeBuildId() const {
  const Config& config = Config::getInstance();
  int32_t best = 1;
  double bestPrice = std::numeric_limits<double>::infinity();
  for (auto k = static_cast<int32_t>(mBuildLevel.size()); k >= 1; --k) {
    // The building's id is also used as a resource id here, so a kind is skipped until the
    // resource of the same number is open.
    if (isBuildLock(k) || isResourcesLock(k) || getBuildLevel(k) >= config.getBuild(k).maxLevel) continue;
    const double price = getUpgradePrice(k);
    // The walk goes down from the highest id and the comparison is strict, so of two equal prices
    // the higher id wins. If no kind qualifies, the result is 1.
    if (price < bestPrice) {
      best = k;
      bestPrice = price;
    }
  }
  return best;
}

int32_t Player::getFreeBuildId() const {
  for (auto k = static_cast<int32_t>(mBuildLevel.size()); k >= 1; --k)
    if (!isBuildLock(k)) return k;
  return 1;
}

int32_t Player::getLocomotiveId() const {
  for (auto id = static_cast<int32_t>(mResources.size()); id >= 1; --id)
    if (!isResourcesLock(id)) return id;
  return 1;
}

void Player::incGold(double gold) { mGold = Util::saturate(mGold + gold); }

void Player::incResources(int32_t resourcesId, int32_t quantity) {
  if (resourcesId < 1 || static_cast<size_t>(resourcesId) > mResources.size()) {
    Log::write("incResources: no resource ", resourcesId);
    return;
  }
  int32_t& held = mResources[static_cast<size_t>(resourcesId - 1)];
  // Any change opens a locked resource, even a quantity of 0, which build() uses for that. A
  // negative quantity is not checked against the stock, so callers have to check first.
  if (held == kLocked) held = 0;
  held = saturatingAdd(held, quantity);
  checkUnlockBuild();
}

void Player::incBuildLevel(int32_t buildId, int32_t quantity) {
  if (isBuildId(buildId)) mBuildLevel[static_cast<size_t>(buildId - 1)] += quantity;
}

void Player::incBuildCount(int32_t buildId, int32_t quantity) {
  if (isBuildId(buildId)) {
    int32_t& kind = mBuild[static_cast<size_t>(buildId - 1)];
    kind = saturatingAdd(kind, quantity);
  }
  // An id without an entry, such as 0 for the free site, still adds to the total, which
  // buildFinish() reads to place the next free site.
  mBuildCount = saturatingAdd(mBuildCount, quantity);
}

bool Player::upgradeBuild(int32_t buildId) {
  if (!isBuildId(buildId)) return false;
  if (isEvolveLevel(getBuildLevel(buildId)) && mHooks.analyticsEvent) mHooks.analyticsEvent("game_buile_up");
  const double price = getUpgradePrice(buildId);
  if (mGold < price) return false;
  mGold -= price;
  incBuildLevel(buildId, 1);
  flushGoldPool();
  return true;
}

bool Player::build(int32_t buildId) {
  if (!isBuildId(buildId) || !checkBuildRequires(buildId, getBuildLevel(buildId))) return false;
  // The queue place comes before the payment, so a full queue costs no resources.
  if (!addToBuildQueue(buildId)) return false;
  const Config::BuildLevelData& row = Config::getInstance().getBuildLevel(buildId, getBuildLevel(buildId));
  for (const Config::RequiresData& need : row.requiresList) incResources(need.resourcesId, -need.resourcesQuantity);
  // A quantity of 0 adds nothing but opens the product already at the order, before the building
  // is finished.
  incResources(row.producesResourcesId, 0);
  return true;
}

bool Player::addToBuildQueue(int32_t buildId) {
  if (mBuildQueue.size() >= static_cast<size_t>(kMaxBuildQueue)) return false;
  mBuildQueue.push_back(buildId);
  return true;
}

// Has no limit check. buildFinish() calls it right after taking the front entry off, so a full
// queue goes from 5 to 4 and back to 5.
void Player::addToBuildQueueHead(int32_t buildId) { mBuildQueue.push_front(buildId); }

void Player::buildStart(int32_t buildId) { incBuildCount(buildId, 1); }

void Player::buildFinish(int32_t buildId) {
  if (buildId != 0) {
    // The level is read at the finish, so an upgrade made while the building was queued counts.
    const Config::BuildLevelData& row = Config::getInstance().getBuildLevel(buildId, getBuildLevel(buildId));
    incResources(row.producesResourcesId, row.producesResourcesQuantity);
    if (mHooks.resourcesProduced) mHooks.resourcesProduced(row.producesResourcesId);
  }
  flushGoldPool();
  // The front entry goes without a comparison with buildId, so the caller has to finish buildings
  // in queue order.
  if (!mBuildQueue.empty()) mBuildQueue.pop_front();
  // The site started as the 10th, 20th, ... is free: queue it once the 9th, 19th, ... is done.
  if (std::to_string(mBuildCount).back() == '9') {
    Log::line("add free!");
    addToBuildQueueHead(0);
  }
}

void Player::checkUnlockBuild() {
  const std::vector<int32_t> offered = quickBuildList();
  if (offered.empty()) return;
  const int32_t first = offered.front();
  // Building 1 is never announced, nor a kind already built. mUnlockBuildId remembers the last id
  // announced: with 3 stored, kind 4 is announced once and kind 2 no longer.
  if (first == 1 || getBuildCount(first) > 0 || mUnlockBuildId >= first) return;
  mUnlockBuildId = first;
  const int32_t level = getBuildLevel(first);
  const int32_t resourcesId = Config::getInstance().getBuildLevel(first, level).producesResourcesId;
  if (mHooks.unlockBuild) mHooks.unlockBuild(first, resourcesId, Formula::buildProducesGold(first, level, mBuildCount));
}

void Player::flushGoldPool() {
  const int64_t now = Util::timestamp();
  // The first call has no earlier time to count from, so it only sets the time and the rate.
  if (mGoldLastTime != 0) {
    const int64_t elapsed = Util::secondsBetween(mGoldLastTime, now);
    if (elapsed <= 0) return;
    // The past seconds are paid at the rate stored by the last flush, and only then is the rate
    // renewed: 2.5 a second over 4 seconds adds 10.
    mGoldPool = Util::saturate(mGoldPool + Util::saturate(mSecondGold * static_cast<double>(elapsed)));
  }
  mGoldLastTime = now;
  mSecondGold = getSecondGold();
}

double Player::getSecondGold() const {
  double perSecond = 0.0;
  // A kind counts once it has been built; the formula is given its level and the total
  // mBuildCount, not how many of that kind there are.
  for (auto k = 1; static_cast<size_t>(k) <= mBuild.size(); ++k)
    if (getBuildCount(k) > 0) perSecond = Util::saturate(perSecond + Formula::buildIncome(k, getBuildLevel(k), mBuildCount));
  return perSecond;
}

double Player::getGoldPool() {
  flushGoldPool();
  // The pool is emptied here, so the caller has to credit the returned gold or it is lost.
  const double pool = mGoldPool;
  mGoldPool = 0;
  return pool;
}

void Player::registerDump() {
  Dump::addSection("Player", [] {
    const Player& p = getInstance();
    return nlohmann::json{{"mResources", p.mResources},     {"mGold", p.mGold},
                          {"mDiamond", p.mDiamond},         {"mBuildLevel", p.mBuildLevel},
                          {"mBuild", p.mBuild},             {"mBuildGrade", p.mBuildGrade},
                          {"mBuildCount", p.mBuildCount},   {"mSecondGold", p.mSecondGold},
                          {"mGoldLastTime", p.mGoldLastTime}, {"mGoldPool", p.mGoldPool},
                          {"mUnlockBuildId", p.mUnlockBuildId},
                          {"mBuildQueue", std::vector<int32_t>(p.mBuildQueue.begin(), p.mBuildQueue.end())}};
  });
}
