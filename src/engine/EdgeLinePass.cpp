/*
 * Softens the borders of opaque box faces by copying the bound framebuffer's colour into a texture
 * and redrawing those borders as lines that read the copy. draw first builds the line indices on
 * the CPU, so a frame without such faces makes no GL call. prepare then creates whatever is
 * missing and leaves the copy texture bound, as the framebuffer copy writes into the bound
 * texture. The GL objects are kept between frames and get new storage only when the size changes
 * or the indices outgrow it.
 */
#include "engine/EdgeLinePass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/Gl.h"
#include "engine/Log.h"

namespace {
const char* const kEdgeVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform vec2 uSize;
out vec2 vEdge;  // the edge's point, in window pixels
void main() {
  vec4 p = uViewProj * vec4(aPosition, 1.0);
  vEdge = (p.xy / p.w * 0.5 + 0.5) * uSize;
  // Just in front of the faces it borders, so their own depth does not hide half of it.
  p.z -= 0.001 * p.w;
  gl_Position = p;
}
)";

// A line's pixels keep their own coordinate along it: the larger difference from the edge's point is the
// one across the edge. The part of the pixel beyond the edge takes the colour of the pixel there, read
// bilinearly at that offset.
const char* const kEdgeFragment = R"(
uniform sampler2D uWorld;
uniform vec2 uTexel;
in vec2 vEdge;
out vec4 fragColor;
void main() {
  vec2 d = gl_FragCoord.xy - vEdge;
  bool vertical = abs(d.y) > abs(d.x);
  float across = vertical ? d.y : d.x;
  float beyond = max(0.5 - abs(across), 0.0);
  vec2 step = (vertical ? vec2(0.0, 1.0) : vec2(1.0, 0.0)) * (across > 0.0 ? -beyond : beyond);
  fragColor = texture(uWorld, (gl_FragCoord.xy + step) * uTexel);
}
)";

// A face's corners go round it: its edges join corners 0-1, 1-2, 2-3 and 3-0.
constexpr std::uint32_t kFaceEdges[] = {0, 1, 1, 2, 2, 3, 3, 0};
}  // namespace

EdgeLinePass::~EdgeLinePass() {
  if (mCopy) glDeleteTextures(1, &mCopy);
  if (mIndexBuffer) glDeleteBuffers(1, &mIndexBuffer);
}

// The sizes are zeroed along with the names: otherwise the next texture and index buffer would be
// taken to have storage already. Clearing mBroken gives the program another chance to build in a
// new context.
void EdgeLinePass::abandon() {
  mCopy = mIndexBuffer = 0;
  mCopySize = glm::ivec2(0);
  mIndexCapacity = 0;
  mShader.abandon();
  mBroken = false;
}

bool EdgeLinePass::prepare(glm::ivec2 size) {
  // A failed build is remembered, so it is logged once and not tried again every frame.
  if (mBroken) return false;
  if (!mShader.id() && !mShader.build("edge lines", kEdgeVertex, kEdgeFragment)) {
    Log::write("EdgeLinePass: the edge program did not build; edges are not smoothed");
    mBroken = true;
    return false;
  }
  if (!mIndexBuffer) glGenBuffers(1, &mIndexBuffer);
  if (!mCopy) {
    glGenTextures(1, &mCopy);
    glBindTexture(GL_TEXTURE_2D, mCopy);
    // Linear filtering does the blending. A line pixel whose centre lies 0.2 pixels past the edge
    // reads the copy 0.3 pixels back towards it, which mixes 70% of its own colour with 30% of its
    // neighbour's. The default minifying filter would need mipmaps, which this texture does not
    // have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, mCopy);
  if (size != mCopySize) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    mCopySize = size;
  }
  return true;
}

int EdgeLinePass::draw(const glm::mat4& viewProj, glm::ivec2 size, unsigned faceArray,
                       const std::vector<MeshBatch>& batches, const std::vector<size_t>& firsts) {
  mIndices.clear();
  for (size_t i = 0; i < batches.size(); ++i) {
    if (!batches[i].boxFaces || batches[i].transparent) continue;
    // firsts counts faces, not vertices. Face 3 owns vertices 12 to 15 and adds the pairs 12-13,
    // 13-14, 14-15 and 15-12.
    for (size_t face = firsts[i], end = firsts[i] + batches[i].instances.size(); face < end; ++face)
      for (std::uint32_t corner : kFaceEdges) mIndices.push_back(static_cast<std::uint32_t>(face * 4) + corner);
  }
  if (mIndices.empty() || !prepare(size)) return 0;
  // The copy is what the lines read; they draw over the original.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, size.x, size.y);

  glBindVertexArray(faceArray);
  GLint faceIndices = 0;
  // The element buffer binding is part of the vertex array, so it is read after the array is bound
  // and put back before it is unbound.
  glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &faceIndices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
  const size_t bytes = mIndices.size() * sizeof(std::uint32_t);
  // Growing by half again spares a reallocation on each small increase: 1000 bytes reserve 1500.
  if (bytes > mIndexCapacity) {
    mIndexCapacity = bytes + bytes / 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mIndexCapacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), mIndices.data());

  mShader.use();
  glUniformMatrix4fv(mShader.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform2f(mShader.uniform("uSize"), static_cast<float>(size.x), static_cast<float>(size.y));
  glUniform2f(mShader.uniform("uTexel"), 1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y));
  glUniform1i(mShader.uniform("uWorld"), 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The lines are tested against the world's depth but must not write their own, slightly nearer,
  // depth into it.
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDrawElements(GL_LINES, static_cast<GLsizei>(mIndices.size()), GL_UNSIGNED_INT, nullptr);
  // The face stream keeps its own indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(faceIndices));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  // Two indices make one edge; a border shared by two drawn faces counts twice.
  return static_cast<int>(mIndices.size() / 2);
}
