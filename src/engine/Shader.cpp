#include "engine/Shader.h"

#include <string>
#include <vector>

#include "engine/Gl.h"
#include "engine/Log.h"

namespace {
GLuint compile(std::string_view name, GLenum stage, std::string_view defines, std::string_view body) {
  const std::string source = std::string(Gl::shaderHeader()) + std::string(defines) + std::string(body);
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> message(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, message.data());
    Log::write("Shader: ", name, (stage == GL_VERTEX_SHADER ? " vertex" : " fragment"), " stage: ", message.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace


Shader::~Shader() {
  if (mProgram) glDeleteProgram(mProgram);
}

bool Shader::build(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody,
                   std::string_view defines) {
  const GLuint vertex = compile(name, GL_VERTEX_SHADER, defines, vertexBody);
  const GLuint fragment = compile(name, GL_FRAGMENT_SHADER, defines, fragmentBody);
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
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
  if (mProgram) glDeleteProgram(mProgram);
  mProgram = program;
  mUniforms.clear();
  return true;
}

void Shader::use() const { glUseProgram(mProgram); }

int Shader::uniform(const char* name) {
  auto found = mUniforms.find(name);
  if (found != mUniforms.end()) return found->second;
  const int location = glGetUniformLocation(mProgram, name);
  mUniforms.emplace(name, location);
  return location;
}
