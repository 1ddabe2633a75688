#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

// Where linked programs are kept between runs, as the driver's own binaries: a second start loads them
// instead of compiling. Empty (the default): nothing is kept.
namespace ProgramCache {
void setDirectory(std::string directory);
const std::string& directory();
}  // namespace ProgramCache

// A linked GL program built from shader bodies that share the context's version header; kept in the program
// cache and taken from it when the same sources were built before by the same driver.
class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // False with a log line naming `name` and the compiler's message. `defines` ("#define X\n" lines)
  // follow the version header in both stages.
  bool build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
             std::string_view defines = {});
  void use() const;
  // -1 when the program has no such active uniform.
  int uniform(const char* name);
  unsigned id() const { return mProgram; }
  // The program came from the cache rather than the compiler.
  bool fromCache() const { return mFromCache; }
  // The context the program lived in is gone: forget it without deleting anything.
  void abandon() {
    mProgram = 0;
    mUniforms.clear();
  }

 private:
  unsigned mProgram = 0;
  bool mFromCache = false;
  std::unordered_map<std::string, int> mUniforms;
};
