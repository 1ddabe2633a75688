#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "offers/GiftMenuItem.h"
#include "screens/ScreenController.h"

class GameObject;

// The gift offers: a speed-up, the drone's gold and the free building's gold. Offers wait in a first-in
// first-out list and show one at a time, the front one; each is a GiftMenuItem. Presses go to the game with
// the menu "Gift": "Show" + the offer's kind, or "Close", with the offer's index.
class GiftMenu : public ScreenControllerOf<GiftMenu> {
 public:
  using CloseCallback = GiftMenuItem::CloseCallback;

  // Where the offers that outlive a kill are kept (see saveOffers).
  static constexpr const char* kSavedKey = "GameGiftOffers";

  // `transform` is the canvas layer "Other".
  void setTransform(GameObject* transform);
  // At start: the offers that were up or waiting when the last run ended are offered again, in their order.
  void reopenSaved();
  // Keeps the offers that hold something the player was given (a free offer, the drone's or the free
  // building's gold) in the store: at once as they come and go, so a kill cannot take them, and with every
  // save of the game. While loading, only with the game's save, which waits for the loading to end. A gift
  // whose video was watched but whose gold is still due is kept as a free offer of its kind.
  void saveOffers() const;
  // Appends an offer; it shows when it reaches the front.
  void open(const std::string& type, double gold, bool free);
  // Begins closing the front offer; it leaves the list once its dialog is gone.
  void close(int32_t index);
  bool isOpen() const override;
  void update() override;
  // The gold of the offer whose reward is due: the oldest accepted offer that has closed and is not paid yet,
  // else the one whose "Show" was answered last (still known after that offer has gone); 0 before any.
  double getGold(int32_t index) const;
  // The reward step has paid getGold(index): the next accepted offer's gold is due. The game's save that
  // follows drops it from the kept offers.
  void goldGranted(int32_t index);
  bool isFree(int32_t index) const;
  // Script command "gift close": the player answers the front offer with "Close", if one is up.
  // "gift open SpeedUp|GiftDrone|FreeBuild [free]": an offer as the game opens it, with the game's gold.
  static std::string scriptCommand(const std::vector<std::string>& args);

  nlohmann::json dumpState() const override;

 private:
  friend ScreenControllerOf<GiftMenu>;
  GiftMenu() : ScreenControllerOf("GiftMenu", "Gift", "Other") { setAcceptSound("ui_button1"); }
  void attach(GameObject* root, GameObject* /*canvas*/) override { setTransform(root); }
  // Appends an offer without writing the kept list.
  void add(const std::string& type, double gold, bool free);
  void onItemPress(const std::string& name, int32_t index);
  // The front offer leaves once its dialog has gone; never from inside its own call.
  void dropClosedFront();

  Handle<GameObject> mCanvas;
  std::deque<std::unique_ptr<GiftMenuItem>> mList;
  bool mFrontClosed = false;
  // The front offer's "Show" was its last answer: closing it now is the finish step of its reward.
  bool mFrontAccepted = false;
  double mAcceptedGold = 0.0;
  // Accepted offers that have closed, oldest first, until the reward step pays each one's gold.
  struct Due {
    std::string type;
    double gold = 0.0;
  };
  std::deque<Due> mGoldDue;
};
