#pragma once

#include <string>
#include <string_view>
#include <vector>

// The texts of one language, indexed by text id, and the unit suffixes of the number format.
class Language {
 public:
  static constexpr int kFirstUnitId = 200;
  static constexpr int kUnitCount = 31;

  static Language& getInstance();

  // Reads "Languages/" + name. False, with loadError() naming the file and entry, when the document is
  // missing or lacks a unit suffix; the texts read so far stay usable.
  bool load(std::string_view name);
  const std::string& loadError() const { return mLoadError; }

  // The text of id, or "id:" and the id when there is none.
  std::string getText(int id) const;
  const std::vector<std::string>& getNumericalUnit() const { return mNumericalUnit; }

  // Back to the state before any load.
  void reset();

 private:
  Language() = default;

  std::vector<std::string> mText;
  std::vector<std::string> mNumericalUnit;
  std::string mLoadError;
};
