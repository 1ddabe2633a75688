/*
 * Turns shader bodies into a linked GL program, going through a directory of driver binaries when
 * one is set. build() assembles both sources, derives a file name from them and tries that file;
 * on a miss it compiles, links and stores the result for the next run. The directory is shared by
 * all Shader objects, so it has to be set before the first build() that should profit from it.
 * Everything but the directory accessors needs a current GL context, as even the file name depends
 * on the driver's strings.
 */
#include "engine/Shader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Gl.h"
#include "engine/Log.h"

namespace {
std::string gCacheDirectory;

// The order matters: GLSL wants its version line ahead of any other code, and the defines must
// precede the body whose conditionals test them.
std::string sourceOf(std::string_view defines, std::string_view body) {
  return std::string(Gl::shaderHeader()) + std::string(defines) + std::string(body);
}

// The cache file of a program: named by a hash of the driver and both stages' sources, so that another
// driver, or a changed shader, never loads an old binary.
std::string cacheFile(const std::string& vertex, const std::string& fragment) {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  const auto mix = [&hash](std::string_view text) {
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // A separator after each text, so that moving characters from the end of one to the start of
    // the next changes the hash: "ab", "c" and "a", "bc" get different names. The byte 0xFF does
    // not occur in UTF-8 text.
    hash = (hash ^ 0xFFu) * 1099511628211ull;
  };
  for (const GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION})
    if (const auto* text = reinterpret_cast<const char*>(glGetString(name))) mix(text);
  mix(vertex);
  mix(fragment);
  char file[32];
  std::snprintf(file, sizeof(file), "%016llx.bin", static_cast<unsigned long long>(hash));
  return gCacheDirectory + "/" + file;
}

constexpr char kMagic[4] = {'T', 'F', 'P', 'B'};

// A program from its cache file; 0 when there is none or the driver no longer takes it.
GLuint loadCached(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The layout is four magic bytes, the driver's format number, then the binary. With a four-byte
  // GLenum the header takes 8 bytes, so a file of 8 bytes or fewer holds no binary and is turned
  // away before anything is read past its end.
  if (bytes.size() <= sizeof(kMagic) + sizeof(GLenum) || !std::equal(kMagic, kMagic + 4, bytes.begin())) {
    Log::warning("Shader: ", path, " is not a program binary; compiling again");
    return 0;
  }
  GLenum format = 0;
  std::copy_n(bytes.data() + sizeof(kMagic), sizeof(format), reinterpret_cast<char*>(&format));
  const size_t header = sizeof(kMagic) + sizeof(format);
  const GLuint program = glCreateProgram();
  glProgramBinary(program, format, bytes.data() + header, static_cast<GLsizei>(bytes.size() - header));
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    // A driver update makes old binaries unusable: compile, and the new binary replaces this one.
    Log::write("Shader: the driver refused ", path, "; compiling again");
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// Writes the linked program's binary beside the others, whole or not at all.
void storeCached(GLuint program, const std::string& path) {
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  // A driver that offers no program binaries reports a length of 0; the program still works, it is
  // just not kept.
  if (length <= 0) return;
  std::vector<char> binary(static_cast<size_t>(length));
  GLenum format = 0;
  glGetProgramBinary(program, length, nullptr, &format, binary.data());
  std::error_code error;
  std::filesystem::create_directories(gCacheDirectory, error);
  const std::string part = path + ".part";
  {
    // The inner block closes the stream, and so flushes it, before the rename gives the file the
    // name that loadCached() looks for.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(kMagic, sizeof(kMagic));
    out.write(reinterpret_cast<const char*>(&format), sizeof(format));
    out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
    if (!out) {
      Log::write("Shader: cannot keep a program in ", gCacheDirectory);
      return;
    }
  }
  std::filesystem::rename(part, path, error);
  if (error) std::filesystem::remove(part, error);
}

GLuint compile(std::string_view name, GLenum stage, const std::string& source) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // One byte more than the log and all zero, so the message is terminated even when the driver
    // reports a length of 0.
    std::vector<char> message(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, message.data());
    Log::write("Shader: ", name, (stage == GL_VERTEX_SHADER ? " vertex" : " fragment"), " stage: ", message.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace


namespace ProgramCache {
void setDirectory(std::string directory) { gCacheDirectory = std::move(directory); }
const std::string& directory() { return gCacheDirectory; }
}  // namespace ProgramCache

Shader::~Shader() {
  if (mProgram) glDeleteProgram(mProgram);
}

// The old program is replaced only once a new one has loaded or linked: after a failed build the
// object keeps its previous program and uniform locations. Success clears the locations, because
// they belong to one program and may differ in the next.
bool Shader::build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                   std::string_view defines) {
  const std::string vertexSource = sourceOf(defines, vertexBody), fragmentSource = sourceOf(defines, fragmentBody);
  const std::string cached = gCacheDirectory.empty() ? std::string() : cacheFile(vertexSource, fragmentSource);
  if (!cached.empty()) {
    if (const GLuint program = loadCached(cached)) {
      if (mProgram) glDeleteProgram(mProgram);
      mProgram = program;
      mFromCache = true;
      mUniforms.clear();
      return true;
    }
  }
  // Both stages are compiled before either result is checked, so one failed build logs the errors
  // of both.
  const GLuint vertex = compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // The hint takes effect at link time, so it has to come before glLinkProgram.
  if (!cached.empty()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  glLinkProgram(program);
  // Shaders still attached are only marked for deletion here; they go when the program does.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> message(static_cast<size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, message.data());
    Log::write("Shader: ", name, " link: ", message.data());
    glDeleteProgram(program);
    return false;
  }
  if (!cached.empty()) storeCached(program, cached);
  if (mProgram) glDeleteProgram(mProgram);
  mProgram = program;
  mFromCache = false;
  mUniforms.clear();
  return true;
}

void Shader::use() const { glUseProgram(mProgram); }

int Shader::uniform(const char* name) {
  auto found = mUniforms.find(name);
  if (found != mUniforms.end()) return found->second;
  const int location = glGetUniformLocation(mProgram, name);
  // A location of -1 is remembered too, so an absent uniform costs one driver query per build, not
  // one per call.
  mUniforms.emplace(name, location);
  return location;
}
