/*
 * Checks the two outputs of Log, which filter differently: the terminal shows lines from its level
 * up, while the file takes all of them and is rotated by size. The tests capture stdout or read
 * the files back, and they close the log file before reading it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "engine/Log.h"

namespace {
std::string readAll(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class LogTest : public ::testing::Test {
 protected:
  // Log is reached through static calls, so its file and level would carry over into the next
  // test. The file is closed before the dir member is destroyed.
  void TearDown() override {
    Log::closeFile();
    Log::setTerminalLevel(Log::Level::debug);
  }
  TestSupport::TempDir dir;
};

TEST_F(LogTest, TerminalShowsFromItsLevelUpAndTheFileKeepsEveryLine) {
  Log::openFile(dir.file("game.log"));
  Log::setTerminalLevel(Log::Level::warning);
  testing::internal::CaptureStdout();
  Log::debug("one ", 1);
  Log::write("two");
  Log::warning("three");
  Log::error("four");
  const std::string terminal = testing::internal::GetCapturedStdout();
  EXPECT_EQ(terminal, "three\nfour\n");
  Log::closeFile();
  const std::string file = readAll(dir.file("game.log"));
  // Each part starts with a space and ends with a newline, so it must be the end of a line; what
  // the file puts before the level is left open.
  for (const char* line : {" debug one 1\n", " info two\n", " warning three\n", " error four\n"})
    EXPECT_NE(file.find(line), std::string::npos) << line << " in\n" << file;
}

TEST_F(LogTest, FullFileIsMovedAsideAndANewOneBegun) {
  const std::string path = dir.file("game.log");
  std::ofstream(path + ".1") << "the oldest, replaced\n";
  Log::setTerminalLevel(Log::Level::error);
  Log::openFile(path, 1000);
  for (int i = 0; i < 100; ++i) Log::write("line ", i, " with some text to fill the file");
  Log::closeFile();
  // Each line is about 60 bytes: the last rotation left the newest lines in the file, the ones before in .1.
  const auto size = std::filesystem::file_size(path);
  EXPECT_LT(size, 1000u);
  const std::string current = readAll(path);
  const std::string older = readAll(path + ".1");
  EXPECT_NE(current.find("line 99 "), std::string::npos);
  EXPECT_EQ(older.find("the oldest"), std::string::npos);
  // The file moves aside once it has reached 1000 bytes, so .1 holds that much plus at most part
  // of one line of about 60 bytes, which stays below 1100.
  EXPECT_GE(std::filesystem::file_size(path + ".1"), 1000u);
  EXPECT_LT(std::filesystem::file_size(path + ".1"), 1100u);

  // A file already full when the game starts is moved aside before the first line.
  std::ofstream(path, std::ios::trunc) << std::string(2000, 'x') << "\n";
  Log::openFile(path, 1000);
  Log::write("fresh");
  Log::closeFile();
  EXPECT_EQ(readAll(path).find('x'), std::string::npos);
  // 2000 times x and the newline: the full file was moved whole.
  EXPECT_EQ(readAll(path + ".1").size(), 2001u);
}
}  // namespace
