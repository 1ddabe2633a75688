#include "offers/GiftMenu.h"

#include <nlohmann/json.hpp>

#include "core/Formula.h"
#include "core/GameFlags.h"
#include "core/Player.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"

namespace {
bool isKind(const std::string& type) { return type == "SpeedUp" || type == "GiftDrone" || type == "FreeBuild"; }

// The kinds whose reward is their gold (the other one switches the speed-up on).
bool paysGold(const GiftMenuItem& offer) { return offer.type() == "GiftDrone" || offer.type() == "FreeBuild"; }

// A damaged store could name any number of offers; play never queues nearly this many.
constexpr int32_t kMostKept = 16;

// A speed-up offer the player asked for with the main screen's button gives nothing yet: it is not kept.
bool isKept(const GiftMenuItem& offer) { return offer.isFree() || offer.type() != "SpeedUp"; }
}  // namespace

void GiftMenu::setTransform(GameObject* transform) {
  mCanvas = transform;
  mList.clear();
  mFrontClosed = false;
  mFrontAccepted = false;
  mAcceptedGold = 0.0;
  mGoldDue.clear();
}

void GiftMenu::open(const std::string& type, double gold, bool free) {
  add(type, gold, free);
  saveOffers();
}

void GiftMenu::add(const std::string& type, double gold, bool free) {
  const auto index = static_cast<int32_t>(mList.size());
  mList.push_back(std::make_unique<GiftMenuItem>(
      mCanvas.get(), type, gold, index, free,
      [this](const std::string& name, int32_t pressed) { onItemPress(name, pressed); }));
}

// "type:gold:free" per offer, front first, joined by ",".
void GiftMenu::saveOffers() const {
  // A kill while loading replays the catch-up from the last save, and with it the offers it opens.
  if (GameFlags::Loading) return;
  std::string saved;
  const auto keep = [&saved](const std::string& type, double gold, bool free) {
    saved += (saved.empty() ? "" : ",") + type + ":" + Util::doubleText(gold) + ":" + (free ? "true" : "false");
  };
  for (const Due& due : mGoldDue) keep(due.type, due.gold, true);
  for (const auto& offer : mList)
    if (isKept(*offer) && !offer->isClosing()) keep(offer->type(), offer->getGold(), offer->isFree());
  PrefStore& store = PrefStore::instance();
  if (saved.empty()) {
    if (store.has(kSavedKey)) store.remove(kSavedKey);
  } else if (!store.has(kSavedKey) || store.get(kSavedKey) != saved) {
    store.set(kSavedKey, saved);
  }
}

void GiftMenu::reopenSaved() {
  const auto saved = Util::getPref(kSavedKey);
  if (!saved) return;
  int32_t reopened = 0;
  for (const std::string& entry : Util::split(*saved, ',')) {
    if (reopened == kMostKept) {
      Log::write("GiftMenu: more than ", kMostKept, " kept offers; the rest are left out");
      break;
    }
    const std::vector<std::string> parts = Util::split(entry, ':');
    const auto gold = parts.size() == 3 ? Util::parseDouble(parts[1]) : std::nullopt;
    if (!gold || !isKind(parts[0]) || !(*gold >= 0.0 && *gold <= Util::kMaxAmount) ||
        (parts[2] != "true" && parts[2] != "false")) {
      Log::write("GiftMenu: the kept offer \"", entry, "\" is damaged; it is left out");
      continue;
    }
    add(parts[0], *gold, parts[2] == "true");
    ++reopened;
  }
  Log::write("GiftMenu: ", reopened, " offers kept from the last run are offered again");
  // Writes only when an entry was left out.
  saveOffers();
}

void GiftMenu::onItemPress(const std::string& name, int32_t index) {
  // The reward of a video comes after the offer has gone: its gold is kept from the moment it was accepted.
  mFrontAccepted = name != "Close";
  if (mFrontAccepted && !mList.empty()) mAcceptedGold = mList.front()->getGold();
  press(name, index);
}

void GiftMenu::close(int32_t /*index*/) {
  if (mList.empty() || mFrontClosed) return;
  // Closed after its "Show": the reward step pays this offer's gold, whatever has been accepted since.
  if (const GiftMenuItem& front = *mList.front(); mFrontAccepted && paysGold(front))
    mGoldDue.push_back({front.type(), front.getGold()});
  mFrontAccepted = false;
  mList.front()->close([this] { mFrontClosed = true; });
  dropClosedFront();
  saveOffers();
}

void GiftMenu::goldGranted(int32_t /*index*/) {
  if (!mGoldDue.empty()) mGoldDue.pop_front();
}

void GiftMenu::dropClosedFront() {
  if (!mFrontClosed) return;
  mFrontClosed = false;
  mList.pop_front();
  mFrontAccepted = false;
  Log::write("GiftMenu Count:", mList.size());
  saveOffers();
}

bool GiftMenu::isOpen() const { return !mList.empty() && mList.front()->isOpen(); }

void GiftMenu::update() {
  if (mList.empty()) return;
  mList.front()->update();
  dropClosedFront();
}

std::string GiftMenu::scriptCommand(const std::vector<std::string>& args) {
  constexpr const char* kUsage = "usage: gift close | gift open SpeedUp|GiftDrone|FreeBuild [free]";
  GiftMenu& gifts = *getInstance();
  if (!args.empty() && args[0] == "open") {
    const bool free = args.size() == 3 && args[2] == "free";
    if (args.size() < 2 || args.size() > 3 || (args.size() == 3 && !free)) return kUsage;
    const int32_t buildings = Player::getInstance().mBuildCount;
    if (args[1] == "SpeedUp")
      gifts.open(args[1], 0.0, free);
    else if (args[1] == "GiftDrone")
      gifts.open(args[1], Formula::droneGift(buildings), free);
    else if (args[1] == "FreeBuild")
      gifts.open(args[1], Formula::freeBuildGift(buildings), free);
    else
      return kUsage;
    return {};
  }
  if (args.size() != 1 || args[0] != "close") return kUsage;
  if (!gifts.isOpen()) {
    Log::write("gift: no offer is up; nothing closed");
    return {};
  }
  gifts.mList.front()->pressClose();
  return {};
}

double GiftMenu::getGold(int32_t /*index*/) const { return mGoldDue.empty() ? mAcceptedGold : mGoldDue.front().gold; }

bool GiftMenu::isFree(int32_t /*index*/) const { return !mList.empty() && mList.front()->isFree(); }

nlohmann::json GiftMenu::dumpState() const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& item : mList) list.push_back(item->dumpState());
  nlohmann::json due = nlohmann::json::array();
  for (const Due& each : mGoldDue) due.push_back(each.gold);
  return {{"mList", list}, {"acceptedGold", mAcceptedGold}, {"goldDue", due}};
}
