/*
 * Runs a good script, then a bad one, on the same data directory and checks exit codes, the dump
 * and the error text.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {
TEST(HeadlessRunTest, ScriptRunsDumpsAndReportsBadLines) {
  TestSupport::TempDir data;
  const auto ok = TestSupport::runGame("frames 5\ndump\nquit\n", {"--seed", "1", "--clock", "1800000000"},
                                       data.path().string());
  EXPECT_EQ(ok.exitCode, 0) << ok.output;
  ASSERT_EQ(ok.dumps.size(), 1u) << ok.output;
  EXPECT_GT(ok.dumps[0]["Engine"]["objects"].get<int>(), 0);

  const auto bad = TestSupport::runGame("frames 1\nfly away\n", {}, data.path().string());
  EXPECT_EQ(bad.exitCode, 2);
  // Script lines count from 1, and the message quotes only the first word of "fly away".
  EXPECT_NE(bad.output.find("script: line 2: unknown command \"fly\""), std::string::npos) << bad.output;
}
}  // namespace
