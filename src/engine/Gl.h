#pragma once
// The OpenGL ES 3.0 API; a desktop 3.3 core context offers the same entry points and enums.
#include <GLES3/gl3.h>

namespace Gl {
// Set by the window backend once a context is current: true for ES, false for desktop core.
void setEsContext(bool es);
bool isEsContext();
// "#version 300 es" with precisions, or "#version 330 core".
const char* shaderHeader();
// The current context draws on the CPU (Mesa's llvmpipe or softpipe, SwiftShader): every pixel costs.
bool isSoftwareRasteriser();
}  // namespace Gl
