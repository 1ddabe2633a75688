#pragma once
// The OpenGL ES 3.0 API; a desktop 3.3 core context offers the same entry points and enums.
#include <GLES3/gl3.h>

#include <cstddef>

namespace Gl {
// Set by the window backend once a context is current: true for ES, false for desktop core.
void setEsContext(bool es);
bool isEsContext();
// "#version 300 es" with precisions, or "#version 330 core".
const char* shaderHeader();
// Fills a vertex buffer with `bytes` of `data`, growing its storage (`capacity`, in bytes) only when
// needed: the software driver pays for every fresh allocation with page faults.
void fillVertexBuffer(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes);
}  // namespace Gl
