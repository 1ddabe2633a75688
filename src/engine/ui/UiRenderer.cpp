#include "engine/ui/UiRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/Assets.h"
#include "engine/Font.h"
#include "engine/Log.h"
#include "engine/QuadIndices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBatchOrder.h"

namespace {
const char* kVertexBody = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in float aOutlineWidth;
uniform vec2 uScale;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out float vOutlineWidth;
void main() {
  vUv = aUv;
  vColor = vec4(aColor.rgb * aColor.a, aColor.a);
  vOutline = aOutline;
  vOutlineWidth = aOutlineWidth;
  gl_Position = vec4(aPosition * uScale, 0.0, 1.0);
}
)";

// Output is premultiplied. SPRITE: a premultiplied sprite; else a distance field with an optional outline. Two
// programs rather than a branch: the software rasteriser would run both sides for every pixel.
const char* kFragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in float vOutlineWidth;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#ifdef SPRITE
  fragColor = texture(uTexture, vUv) * vColor;
#else
  float d = texture(uTexture, vUv).r;
  float w = max(fwidth(d) * 0.75, 0.004);
  float fill = smoothstep(0.5 - w, 0.5 + w, d);
  vec4 inner = vColor * fill;
  if (vOutlineWidth > 0.0) {
    float edge = 0.5 - vOutlineWidth;
    float ring = smoothstep(edge - w, edge + w, d) * (1.0 - fill);
    inner += vec4(vOutline.rgb * vOutline.a, vOutline.a) * ring;
  }
  fragColor = inner;
#endif
}
)";

// Whether any vertex of the element puts colour down: every program multiplies by the vertex alpha, and
// text adds its outline only where the outline is wide and not transparent.
bool showsAnything(const UiDrawList& list, const UiElement& element) {
  for (size_t v = element.firstVertex; v < element.firstVertex + element.vertexCount; ++v) {
    const UiVertex& vertex = list.vertices()[v];
    if (vertex.color.a > 0.0f || (vertex.outlineWidth > 0.0f && vertex.outlineColor.a > 0.0f)) return true;
  }
  return false;
}

unsigned uploadSprite(const Sprite& sprite) {
  // Premultiplied, so filtering and mipmaps never bleed the colour of transparent texels.
  std::vector<std::uint8_t> level(sprite.pixels());
  for (size_t i = 0; i + 3 < level.size(); i += 4) {
    const unsigned alpha = level[i + 3];
    for (size_t c = 0; c < 3; ++c) level[i + c] = static_cast<std::uint8_t>((level[i + c] * alpha + 127) / 255);
  }
  unsigned texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The mip levels are made here, as the atlas makes its own: the software rasteriser runs glGenerateMipmap
  // as draws with programs of its own, which took 140-200 ms for the loading picture of a window's first frame.
  glm::ivec2 size(sprite.width, sprite.height);
  int levels = 0;
  while (true) {
    glTexImage2D(GL_TEXTURE_2D, levels, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    if (++levels == UiAtlas::kLevels || size.x % 2 != 0 || size.y % 2 != 0) break;
    level = UiAtlas::halve(level, size);
    size /= 2;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  // One mip level per pixel: sprites are drawn at close to a level's size, and blending two levels doubles
  // the software rasteriser's sampling for no visible gain.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}
}  // namespace

UiRenderer::UiRenderer() {
  if (!mTextShader.build("UiRenderer text", kVertexBody, kFragmentBody) ||
      !mSpriteShader.build("UiRenderer sprites", kVertexBody, kFragmentBody, "#define SPRITE\n"))
    return;
  glGenVertexArrays(1, &mVertexArray);
  glGenBuffers(1, &mVertexBuffer);
  glGenBuffers(1, &mIndexBuffer);
  glBindVertexArray(mVertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  auto attribute = [&](GLuint index, GLint count, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, offsetof(UiVertex, position));
  attribute(1, 2, offsetof(UiVertex, uv));
  attribute(2, 4, offsetof(UiVertex, color));
  attribute(3, 4, offsetof(UiVertex, outlineColor));
  attribute(4, 1, offsetof(UiVertex, outlineWidth));
  glBindVertexArray(0);

  // Plain-colour quads sample one white texel, unfiltered: the rasteriser's cheapest lookup, where a texel of
  // an atlas page would be filtered on every pixel of the large shades and panels.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &mWhite);
  glBindTexture(GL_TEXTURE_2D, mWhite);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

UiRenderer::~UiRenderer() {
  for (auto& [key, entry] : mSprites) glDeleteTextures(1, &entry.texture);
  for (auto& [key, entry] : mFonts) glDeleteTextures(1, &entry.texture);
  if (mWhite) glDeleteTextures(1, &mWhite);
  if (mVertexBuffer) glDeleteBuffers(1, &mVertexBuffer);
  if (mIndexBuffer) glDeleteBuffers(1, &mIndexBuffer);
  if (mVertexArray) glDeleteVertexArrays(1, &mVertexArray);
}

void UiRenderer::abandon() {
  mSprites.clear();
  mFonts.clear();
  mTextShader.abandon();
  mSpriteShader.abandon();
  mAtlas.abandon();
  mVertexArray = mVertexBuffer = mIndexBuffer = mWhite = 0;
  mVertexCapacity = mIndexQuads = 0;
}

unsigned UiRenderer::fontTexture(const Font& font) {
  FontTexture& entry = mFonts[&font];
  if (!entry.texture) {
    glGenTextures(1, &entry.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    entry.revision = 0;
  }
  if (entry.revision != font.atlasRevision() && !font.atlas().empty()) {
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasSize(), font.atlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.atlas().data());
    entry.revision = font.atlasRevision();
  }
  return entry.texture;
}

unsigned UiRenderer::ownTexture(const Sprite& sprite) {
  SpriteTexture& entry = mSprites[&sprite];
  // A sprite freed and another decoded at the same address must not reuse the old picture.
  if (entry.texture && (entry.path != sprite.path || entry.width != sprite.width || entry.height != sprite.height)) {
    glDeleteTextures(1, &entry.texture);
    entry.texture = 0;
  }
  if (!entry.texture) entry = {uploadSprite(sprite), sprite.path, sprite.width, sprite.height};
  return entry.texture;
}

void UiRenderer::ensureIndexCapacity(size_t quads) {
  if (quads <= mIndexQuads) return;
  size_t capacity = mIndexQuads ? mIndexQuads : 256;
  while (capacity < quads) capacity *= 2;
  const std::vector<std::uint32_t> indices = quadIndices(capacity);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  mIndexQuads = capacity;
}

UiRenderer::Source UiRenderer::sourceFor(const UiTexture& texture) {
  if (texture.font) return {fontTexture(*texture.font), {}, true};
  if (!texture.sprite || texture.sprite->pixels().empty()) return {mWhite, {}, false};
  const Sprite& sprite = *texture.sprite;
  if (const auto place = mAtlas.place(sprite)) return {place->texture, *place, false};
  return {ownTexture(sprite), {}, false};
}

void UiRenderer::render(const UiDrawList& list, int width, int height) {
  mDrawCalls = 0;
  if (!ready() || list.vertices().empty() || width <= 0 || height <= 0) return;
  // Each element's kind: what it is drawn with. Elements of one kind are drawn together where the
  // drawing order allows it.
  mKinds.clear();
  mElementKinds.clear();
  mElementBounds.clear();
  mPlaces.clear();
  mVisible.clear();
  for (size_t index = 0; index < list.elements().size(); ++index) {
    const UiElement& element = list.elements()[index];
    // Wholly transparent (hit areas, faded-out parts): blending it would leave every pixel as it is.
    if (!showsAnything(list, element)) continue;
    mVisible.push_back(index);
    const Source source = sourceFor(element.texture);
    const Kind kind{source.texture, source.text, element.clip};
    auto found = std::find(mKinds.begin(), mKinds.end(), kind);
    if (found == mKinds.end()) found = mKinds.insert(mKinds.end(), kind);
    mElementKinds.push_back(static_cast<int>(found - mKinds.begin()));
    UiRect bounds = element.bounds;
    if (element.clip) {
      const glm::vec2 low = glm::max(bounds.min, element.clip->min), high = glm::min(bounds.max(), element.clip->max());
      bounds = {low, glm::max(high - low, glm::vec2(0.0f))};
    }
    mElementBounds.push_back(bounds);
    mPlaces.push_back(source.place);
  }
  // The vertices in drawing order, sprite coordinates moved into their atlas pages, and the runs of one kind.
  mStaging.clear();
  mRuns.clear();
  for (const size_t index : UiBatchOrder::order(mElementKinds, mElementBounds)) {
    const UiElement& element = list.elements()[mVisible[index]];
    const int kind = mElementKinds[index];
    if (mRuns.empty() || mRuns.back().kind != kind) mRuns.push_back({kind, mStaging.size() / 4, 0});
    for (size_t v = element.firstVertex; v < element.firstVertex + element.vertexCount; ++v) {
      UiVertex vertex = list.vertices()[v];
      vertex.uv = mPlaces[index].map(vertex.uv);
      mStaging.push_back(vertex);
    }
    mRuns.back().quads += element.vertexCount / 4;
  }

  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const float halfHeight = Canvas::kWorldHeight * 0.5f;
  const float halfWidth = halfHeight * static_cast<float>(width) / static_cast<float>(height);
  for (Shader* shader : {&mTextShader, &mSpriteShader}) {
    shader->use();
    glUniform2f(shader->uniform("uScale"), 1.0f / halfWidth, 1.0f / halfHeight);
    glUniform1i(shader->uniform("uTexture"), 0);
  }
  glActiveTexture(GL_TEXTURE0);

  glBindVertexArray(mVertexArray);
  ensureIndexCapacity(mStaging.size() / 4);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
  // One buffer for the life of the context, its storage grown only when a frame needs more.
  glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
  const size_t bytes = mStaging.size() * sizeof(UiVertex);
  if (bytes > mVertexCapacity) {
    mVertexCapacity = std::max<size_t>(bytes + bytes / 2, 64 * 1024);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertexCapacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), mStaging.data());

  const float pixelsPerUnit = static_cast<float>(height) / Canvas::kWorldHeight;
  for (const Run& run : mRuns) {
    const Kind& kind = mKinds[static_cast<size_t>(run.kind)];
    if (kind.clip) {
      const glm::vec2 screenMin = (kind.clip->min + glm::vec2(halfWidth, halfHeight)) * pixelsPerUnit;
      const glm::vec2 screenSize = kind.clip->size * pixelsPerUnit;
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(screenMin.x), static_cast<GLint>(screenMin.y),
                static_cast<GLsizei>(screenSize.x + 0.5f), static_cast<GLsizei>(screenSize.y + 0.5f));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, kind.texture);
    (kind.text ? mTextShader : mSpriteShader).use();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quads * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(run.firstQuad * 6 * sizeof(std::uint32_t)));
    ++mDrawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}
