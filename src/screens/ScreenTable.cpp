/*
 * Walks the rows of the table in use to start, update and query the screens, and routes a press to
 * the handler of its row. A row's screen function is called anew at each use, and rows without one
 * are skipped. Lookups by menu or class name stop at the first match, so row order decides between
 * duplicates.
 */
#include "screens/ScreenTable.h"

#include "screens/ScreenController.h"

namespace {
const ScreenTable* gCurrent = nullptr;
}  // namespace

const ScreenTable& ScreenTable::current() { return gCurrent ? *gCurrent : game(); }

// Keeps the pointer only: the table has to stay alive until another one, or null, is put in its
// place.
void ScreenTable::use(const ScreenTable* table) { gCurrent = table; }

void ScreenTable::wire(GameObject* canvas) const {
  for (const ScreenRow& row : mRows)
    if (row.screen) row.screen()->wire(canvas);
}

void ScreenTable::update() const {
  for (const ScreenRow& row : mRows)
    if (row.screen) row.screen()->update();
}

bool ScreenTable::isOpenMenu() const {
  // isMenu is tested first, so this query does not call the screen function of other rows and
  // cannot create their singletons.
  for (const ScreenRow& row : mRows)
    if (row.isMenu && row.screen && row.screen()->isOpen()) return true;
  return false;
}

const ScreenRow* ScreenTable::find(const std::string& menu) const {
  for (const ScreenRow& row : mRows)
    if (row.menu == menu) return &row;
  return nullptr;
}

bool ScreenTable::hasScreen(const std::string& className) const {
  for (const ScreenRow& row : mRows)
    if (row.screen && row.screen()->className() == className) return true;
  return false;
}

bool ScreenTable::isScreenOpen(const std::string& className) const {
  for (const ScreenRow& row : mRows)
    if (row.screen && row.screen()->className() == className) return row.screen()->isOpen();
  return false;
}

bool ScreenTable::handles(const std::string& menu) const {
  const ScreenRow* row = find(menu);
  return row && row->onPress;
}

bool ScreenTable::dispatch(Game& game, const std::string& menu, const std::string& name, int32_t index) const {
  const ScreenRow* row = find(menu);
  if (!row || !row->onPress) return false;
  row->onPress(game, name, index);
  return true;
}
