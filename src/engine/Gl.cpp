/*
 * Holds one process-wide flag for the kind of GL context, which picks the shader prologue, and
 * inspects the renderer name to detect drawing on the CPU.
 */
#include "engine/Gl.h"

#include <cstring>
#include <initializer_list>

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

bool isSoftwareRasteriser() {
  // Needs a current context: glGetString gives null without one, and the answer is then false.
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer) return false;
  for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
    if (std::strstr(renderer, name)) return true;
  return false;
}
}  // namespace Gl
