/*
 * Builds shaders in a real GL context and checks, through fromCache() and the files in a temporary
 * directory, when a linked program is read back from disk and when it is compiled. The fixture
 * opens a small window, then points ProgramCache at the directory; the tests then build the same
 * sources repeatedly, under different names, with an extra define, or after overwriting the kept
 * file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "TestSupport.h"
#include "engine/Gl.h"
#include "engine/Screen.h"
#include "engine/SdlBackend.h"
#include "engine/Shader.h"

namespace {
const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
uniform vec2 uScale;
void main() { gl_Position = vec4(aPosition * uScale, 0.0, 1.0); }
)";
const char* kFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

class ProgramCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestSupport::resetEngine();
    Screen::setSize(64, 64);
    SdlBackend::Settings settings;
    settings.width = settings.height = 64;
    mBackend = SdlBackend::create(settings);
    if (!mBackend) GTEST_SKIP() << "no window: set SDL_VIDEODRIVER=offscreen or DISPLAY";
    // Asked only once the backend exists, since GL queries need a current context. A skip here
    // still runs TearDown, where resetting a null mBackend does nothing.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats == 0) GTEST_SKIP() << "this driver keeps no program binaries";
    ProgramCache::setDirectory(mDir.file("programs"));
  }
  void TearDown() override {
    mBackend.reset();
    TestSupport::resetEngine();
    Screen::setSize(540, 960);
  }
  std::vector<std::filesystem::path> files() const {
    std::vector<std::filesystem::path> found;
    // The iterator throws if the directory is missing and gives entries in no set order, so at(0)
    // names a particular file only while there is just one.
    for (const auto& entry : std::filesystem::directory_iterator(mDir.file("programs"))) found.push_back(entry.path());
    return found;
  }

  TestSupport::TempDir mDir;
  std::unique_ptr<SdlBackend> mBackend;
};

TEST_F(ProgramCacheTest, ASecondBuildOfTheSameSourcesLoadsTheKeptProgram) {
  Shader first;
  ASSERT_TRUE(first.build("first", kVertex, kFragment));
  EXPECT_FALSE(first.fromCache());
  ASSERT_EQ(files().size(), 1u);

  Shader again;
  ASSERT_TRUE(again.build("again", kVertex, kFragment));
  EXPECT_TRUE(again.fromCache());
  EXPECT_GE(again.uniform("uColor"), 0);  // a working program, its uniforms in place
  EXPECT_GE(again.uniform("uScale"), 0);

  // Other sources are another program, kept in a file of its own.
  Shader other;
  ASSERT_TRUE(other.build("other", kVertex, kFragment, "#define OTHER\n"));
  EXPECT_FALSE(other.fromCache());
  EXPECT_EQ(files().size(), 2u);
}

// A damaged or cut-off file is compiled anew and replaced; nothing is lost but the time.
TEST_F(ProgramCacheTest, ADamagedKeptProgramIsCompiledAgainAndReplaced) {
  {
    Shader first;
    ASSERT_TRUE(first.build("first", kVertex, kFragment));
  }
  const auto kept = files().at(0);
  // The explicit length is 4 + 4 + 7 = 15 bytes; \x04 ends there because g is no hex digit.
  for (const std::string& damage : {std::string("TFPB\x01\x02\x03\x04garbage", 15), std::string("nonsense"), std::string()}) {
    // The temporary stream closes at the end of this statement, so the damage is on disk before
    // the next build reads it.
    std::ofstream(kept, std::ios::binary | std::ios::trunc) << damage;
    Shader rebuilt;
    ASSERT_TRUE(rebuilt.build("rebuilt", kVertex, kFragment));
    EXPECT_FALSE(rebuilt.fromCache());
    EXPECT_GE(rebuilt.uniform("uColor"), 0);
    Shader loaded;
    ASSERT_TRUE(loaded.build("loaded", kVertex, kFragment));
    EXPECT_TRUE(loaded.fromCache()) << "the damaged file was not replaced";
  }
}
}  // namespace
