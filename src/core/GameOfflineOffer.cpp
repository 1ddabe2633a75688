// The offline offer that is shown but not yet answered. The catch-up finishes the queued sites behind the
// loading screen and saves, so their earnings cannot be computed again at the next start: the offer is kept
// with the saved progress until the dialog is answered, and a kill with the dialog open offers it again.
#include <algorithm>
#include <string>

#include "core/Game.h"
#include "core/Player.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"

namespace {
constexpr const char* kIncomeKey = "GameOfflineIncome";
constexpr const char* kResourcesKey = "GameOfflineResources";
constexpr const char* kIndexKey = "GameTempOfflineIncomeIndex";
}  // namespace

void Game::saveOfflineOffer(PrefStore& store) const {
  if (mOfflineIncome <= 0.0) {
    for (const char* key : {kIncomeKey, kResourcesKey, kIndexKey}) store.remove(key);
    return;
  }
  std::string resources;
  for (const auto& [id, units] : mOfflineResources)
    resources += (resources.empty() ? "" : ",") + std::to_string(id) + ":" + std::to_string(units);
  store.set(kIncomeKey, Util::doubleText(mOfflineIncome));
  store.set(kResourcesKey, resources);
  store.set(kIndexKey, std::to_string(mTempOfflineIncomeIndex));
}

void Game::loadOfflineOffer() {
  const auto income = Util::getPref(kIncomeKey);
  if (!income) return;
  const auto amount = Util::parseDouble(*income);
  const auto index = Util::parseInt32(Util::getPref(kIndexKey).value_or(""));
  if (!amount || !(*amount > 0.0 && *amount <= Util::kMaxAmount) || !index || *index < -1 ||
      *index >= Player::kMaxBuildQueue) {
    Log::write("Game load: the unanswered offline offer ", *income, " is damaged; it is not offered again");
    return;
  }
  std::vector<std::pair<int32_t, int32_t>> resources;
  for (const std::string& entry : Util::split(Util::getPref(kResourcesKey).value_or(""), ',')) {
    const auto colon = entry.find(':');
    const auto id = Util::parseInt32(entry.substr(0, colon));
    const auto units = colon == std::string::npos ? std::nullopt : Util::parseInt32(entry.substr(colon + 1));
    if (!id || !units || *id <= 0 || *units < 0) {
      Log::write("Game load: GameOfflineResources entry \"", entry, "\" is damaged; it is left out");
      continue;
    }
    resources.emplace_back(*id, *units);
  }
  mOfflineIncome = *amount;
  mOfflineResources = std::move(resources);
  // The positions counted in this offer stay counted; the start-up adds only what was queued after.
  mTempOfflineIncomeIndex = std::max(*index, mOfflineIncomeIndex);
  Log::write("Game load: an unanswered offline offer of ", mOfflineIncome, " is offered again");
}
