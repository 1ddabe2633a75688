#include "engine/Gl.h"

#include <algorithm>

namespace {
bool gEsContext = true;
}

namespace Gl {
void setEsContext(bool es) { gEsContext = es; }
bool isEsContext() { return gEsContext; }
const char* shaderHeader() {
  return gEsContext ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                      "precision highp sampler2D;\nprecision highp sampler2DShadow;\n"
                    : "#version 330 core\n";
}

void fillVertexBuffer(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) {
    capacity = std::max<std::size_t>(bytes + bytes / 2, 64 * 1024);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}
}  // namespace Gl
