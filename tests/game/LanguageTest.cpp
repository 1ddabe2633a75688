#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "core/Language.h"
#include "core/Util.h"
#include "engine/Resources.h"

namespace {
using TestSupport::TempDir;

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot = Resources::root();
    Resources::setRoot(dir.path().string());
    std::filesystem::create_directories(dir.path() / "Languages");
  }
  void TearDown() override {
    Language::getInstance().reset();
    Resources::setRoot(previousRoot);
  }
  void write(const std::string& text) { std::ofstream(dir.path() / "Languages/en.txt", std::ios::binary) << text; }
  // Texts 0..230 with the given ones filled in and unit suffixes S1..S31.
  static std::string document(const std::map<int, std::string>& texts) {
    std::string out;
    for (int id = 0; id <= 230; ++id) {
      if (id > 0) out += ',';
      if (id >= Language::kFirstUnitId)
        out += "S" + std::to_string(id - Language::kFirstUnitId + 1);
      else if (texts.count(id))
        out += texts.at(id);
    }
    return out;
  }
  TempDir dir;
  std::string previousRoot;
};

TEST_F(LanguageTest, TextsAreThePiecesBetweenCommasUntrimmed) {
  write(document({{1, "Cottage"}, {2, " Mill "}, {112, "Loading..."}}) + "\n");
  Language& language = Language::getInstance();
  ASSERT_TRUE(language.load("en")) << language.loadError();
  const std::pair<int, const char*> cases[] = {
      {1, "Cottage"}, {2, " Mill "}, {112, "Loading..."}, {3, "id:3"}, {0, "id:0"},
      {-1, "id:-1"},  {230, "S31"},  {231, "id:231"},     {5000, "id:5000"}};
  for (const auto& [id, text] : cases) EXPECT_EQ(language.getText(id), text) << id;
  ASSERT_EQ(language.getNumericalUnit().size(), 31u);
  EXPECT_EQ(language.getNumericalUnit().front(), "S1");
  // The line break ending the file is not part of the last suffix.
  EXPECT_EQ(language.getNumericalUnit().back(), "S31");
  EXPECT_EQ(Util::formatNumber(2500, 1), "2.5S1");
}

TEST_F(LanguageTest, BrokenDocumentsNameTheFileAndTheEntry) {
  Language& language = Language::getInstance();
  EXPECT_FALSE(language.load("xx"));
  EXPECT_NE(language.loadError().find("Languages/xx"), std::string::npos) << language.loadError();
  EXPECT_EQ(language.getText(1), "id:1");

  std::string shortDocument = document({{1, "Cottage"}});
  shortDocument.resize(shortDocument.rfind(",S25"));  // suffixes 25 to 31 cut off
  write(shortDocument);
  EXPECT_FALSE(language.load("en"));
  EXPECT_NE(language.loadError().find("Languages/en"), std::string::npos) << language.loadError();
  EXPECT_NE(language.loadError().find("224"), std::string::npos) << language.loadError();
  // What could be read stays readable.
  EXPECT_EQ(language.getText(1), "Cottage");
}
}  // namespace
