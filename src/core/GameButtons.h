#pragma once

#include <cstdint>
#include <string>

class Game;

// The game's answer to the presses of each menu; the screen table (core/GameScreens.cpp) hands each press
// to the handler of its menu.
namespace GameButtons {
void onMainButtonClickEvent(Game& game, const std::string& name, int32_t index);
void onUpgradeButtonClickEvent(Game& game, const std::string& name, int32_t index);
void onBuildButtonClickEvent(Game& game, const std::string& name, int32_t index);
void onOptionsButtonClickEvent(Game& game, const std::string& name, int32_t index);
// The offline-earnings dialog and the gift offers (core/GameButtonsOffers.cpp).
void onOfflineButtonClickEvent(Game& game, const std::string& name, int32_t index);
void onGiftButtonClickEvent(Game& game, const std::string& name, int32_t index);
}  // namespace GameButtons
