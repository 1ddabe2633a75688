#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Game;
class GameObject;
class ScreenController;

// One row per menu the game knows: the name its presses carry, its screen (absent while the screen is not
// built), whether it counts as an open menu for the game, and the game's handler of its presses.
struct ScreenRow {
  using Screen = ScreenController* (*)();
  using PressHandler = void (*)(Game& game, const std::string& name, int32_t index);

  std::string menu;
  Screen screen = nullptr;
  bool isMenu = false;
  PressHandler onPress = nullptr;
};

// The screen singleton as a row's screen: {"Main", screenOf<MainMenu>, ...}.
template <class T>
ScreenController* screenOf() {
  return T::getInstance();
}

// The ordered list of screens that the game walks: wiring at start, the per-frame update, whether a menu
// is open, and the dispatch of presses by menu name. Rows are walked in their order for all four.
class ScreenTable {
 public:
  explicit ScreenTable(std::vector<ScreenRow> rows) : mRows(std::move(rows)) {}

  // The game's own table (core/GameScreens.cpp).
  static const ScreenTable& game();
  // The table the game walks: the game's own unless a test put another in its place.
  static const ScreenTable& current();
  // Null puts the game's own back.
  static void use(const ScreenTable* table);

  // Each screen binds its canvas child.
  void wire(GameObject* canvas) const;
  void update() const;
  // Any screen of a menu row open.
  bool isOpenMenu() const;
  bool handles(const std::string& menu) const;
  // Whether the game has the screen of that class.
  bool hasScreen(const std::string& className) const;
  // Whether the screen of that class is in the table and open; false for a screen the game does not have.
  bool isScreenOpen(const std::string& className) const;
  // False, and nothing done, when no row handles `menu`.
  bool dispatch(Game& game, const std::string& menu, const std::string& name, int32_t index) const;

  const std::vector<ScreenRow>& rows() const { return mRows; }

 private:
  const ScreenRow* find(const std::string& menu) const;

  std::vector<ScreenRow> mRows;
};
