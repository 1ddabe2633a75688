#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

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
TEST_F(LanguageTest, PackagedEnglishFillsEveryTextTheGameShows) {
  Resources::setRoot(TRACKFALL_ASSET_DIR);
  Language& language = Language::getInstance();
  ASSERT_TRUE(language.load("en")) << language.loadError();
  std::vector<int> ids;
  for (int id = 1; id <= 20; ++id) ids.push_back(id);    // building and resource names
  for (int id = 90; id <= 99; ++id) ids.push_back(id);   // building descriptions
  for (int id = 61; id <= 78; ++id) ids.push_back(id);   // tutorial
  for (int id = 112; id <= 124; ++id) ids.push_back(id);  // screen labels
  for (int id : {129, 130, 131, 132, 135, 136, 141, 142, 143, 144, 145, 146, 148, 150, 151, 152, 153, 154, 155, 156})
    ids.push_back(id);
  for (int id = 200; id <= 230; ++id) ids.push_back(id);  // unit suffixes
  for (int id : ids) {
    const std::string text = language.getText(id);
    EXPECT_NE(text.rfind("id:", 0), 0u) << id;
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << id;
    EXPECT_EQ(text, text.substr(text.find_first_not_of(' '))) << id << " starts with a blank";
  }
  // The suffixes are distinct, or two sizes of number would read alike.
  const auto& units = language.getNumericalUnit();
  EXPECT_EQ(std::set<std::string>(units.begin(), units.end()).size(), units.size());
  EXPECT_EQ(Util::formatNumber(1234, 1), "1.2K");
  EXPECT_EQ(Util::formatNumber(2.5e15, 1), "2.5aa");
}
}  // namespace
