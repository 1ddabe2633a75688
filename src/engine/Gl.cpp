#include "engine/Gl.h"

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
}  // namespace Gl
