/*
 * Splits a language file at its commas, so that a text's id is its position, and copies texts 200
 * to 230, the unit suffixes, into a list of their own. load() clears the old texts first, so a
 * missing file leaves none.
 */
#include "core/Language.h"

#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Resources.h"

Language& Language::getInstance() {
  static Language instance;
  return instance;
}

bool Language::load(std::string_view name) {
  reset();
  const std::string path = "Languages/" + std::string(name);
  std::optional<std::string> document = Resources::loadText(path);
  if (!document) {
    mLoadError = path + ": the language file is missing";
    Log::line(mLoadError, Log::Level::error);
    return false;
  }
  // The line break an editor leaves at the end of the file belongs to no text.
  while (!document->empty() && (document->back() == '\n' || document->back() == '\r')) document->pop_back();
  mText = Util::split(*document, ',');
  for (int i = 0; i < kUnitCount; ++i) {
    const auto id = static_cast<size_t>(kFirstUnitId + i);
    // A missing suffix still takes a place, so entry i stays the one for 1000^(i + 1).
    mNumericalUnit.push_back(id < mText.size() ? mText[id] : "");
    // Only the first gap is kept as the error: i = 3 is text 203, for 1000^4.
    if (mNumericalUnit.back().empty() && mLoadError.empty())
      mLoadError = path + ": text " + std::to_string(id) + " (unit suffix for 1000^" + std::to_string(i + 1) +
                   ") is missing";
  }
  if (!mLoadError.empty()) Log::line(mLoadError, Log::Level::error);
  return mLoadError.empty();
}

std::string Language::getText(int id) const {
  // An empty text counts as missing.
  if (id >= 0 && static_cast<size_t>(id) < mText.size() && !mText[static_cast<size_t>(id)].empty())
    return mText[static_cast<size_t>(id)];
  return "id:" + std::to_string(id);
}

void Language::reset() {
  mText.clear();
  mNumericalUnit.clear();
  mLoadError.clear();
}
