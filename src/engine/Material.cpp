/*
 * Keeps a material's colours and keywords and derives from them what the renderer needs to know.
 * The base and emission colours have fields of their own, while other names go into a list
 * searched in order. Keywords are a list without duplicates, and the emission keyword decides
 * whether the stored emission colour counts.
 */
#include "engine/Material.h"

#include <algorithm>
#include <array>

namespace {
// Indexed by the enum's value, so the order must match MaterialKind.
constexpr std::array<const char*, kMaterialKindCount> kNames = {"Default", "Water", "Metal", "Glass", "Emissive"};
}

std::optional<MaterialKind> materialKindFromName(std::string_view name) {
  for (int i = 0; i < kMaterialKindCount; ++i)
    if (name == kNames[i]) return static_cast<MaterialKind>(i);
  return std::nullopt;
}

const char* materialKindName(MaterialKind kind) { return kNames[static_cast<int>(kind)]; }

void Material::setColor(std::string_view name, const glm::vec4& rgba) {
  if (name == kColor) {
    mBaseColor = rgba;
  } else if (name == kEmissionColor) {
    mEmissionColor = rgba;
  } else {
    auto it = std::find_if(mOtherColors.begin(), mOtherColors.end(), [&](const auto& p) { return p.first == name; });
    if (it != mOtherColors.end())
      it->second = rgba;
    else
      mOtherColors.emplace_back(std::string(name), rgba);
  }
}

glm::vec4 Material::getColor(std::string_view name) const {
  if (name == kColor) return mBaseColor;
  if (name == kEmissionColor) return mEmissionColor;
  auto it = std::find_if(mOtherColors.begin(), mOtherColors.end(), [&](const auto& p) { return p.first == name; });
  return it != mOtherColors.end() ? it->second : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
}

void Material::enableKeyword(std::string_view keyword) {
  // The check keeps each keyword single, however often it is enabled.
  if (!isKeywordEnabled(keyword)) mKeywords.emplace_back(keyword);
}

void Material::disableKeyword(std::string_view keyword) {
  std::erase_if(mKeywords, [&](const std::string& k) { return k == keyword; });
}

bool Material::isKeywordEnabled(std::string_view keyword) const {
  return std::find(mKeywords.begin(), mKeywords.end(), keyword) != mKeywords.end();
}

// Switching the keyword off hides the colour without losing it.
glm::vec3 Material::emission() const {
  return isKeywordEnabled(kEmissionKeyword) ? glm::vec3(mEmissionColor) : glm::vec3(0.0f);
}

// The margin lets an alpha of 0.9995 still count as opaque; Glass is blended even at full alpha.
bool Material::isTransparent() const { return mKind == MaterialKind::Glass || mBaseColor.a < 0.999f; }
