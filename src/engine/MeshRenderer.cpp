/*
 * Applies a JSON settings object to a mesh renderer's shape, material and flags, handing the
 * current values on as fallbacks so that a partial object changes only what it names.
 */
#include "engine/MeshRenderer.h"

#include "engine/Log.h"
#include "engine/RenderSettings.h"

void MeshRenderer::configure(const nlohmann::json& settings) {
  const std::string meshName = RenderSettings::text(settings, "mesh", meshShapeName(mShape), kTypeName);
  // An unknown name is logged and leaves the shape as it was; the material kind below follows the
  // same rule.
  if (auto shape = meshShapeFromName(meshName))
    mShape = *shape;
  else
    Log::write("MeshRenderer: unknown mesh \"", meshName, "\", keeping ", meshShapeName(mShape));
  const std::string kindName = RenderSettings::text(settings, "material", materialKindName(mMaterial.kind()), kTypeName);
  if (auto kind = materialKindFromName(kindName))
    mMaterial.setKind(*kind);
  else
    Log::write("MeshRenderer: unknown material \"", kindName, "\", keeping ", materialKindName(mMaterial.kind()));
  mMaterial.setColor(RenderSettings::color(settings, "color", mMaterial.color(), kTypeName));
  // Without the key, both the emission colour and its keyword stay untouched.
  if (settings.contains("emission")) {
    mMaterial.setColor(Material::kEmissionColor, RenderSettings::color(settings, "emission", glm::vec4(0, 0, 0, 1), kTypeName));
    mMaterial.enableKeyword(Material::kEmissionKeyword);
  }
  // A value that is not a boolean is passed over silently.
  if (const auto cast = settings.find("castShadows"); cast != settings.end() && cast->is_boolean())
    mCastShadows = cast->get<bool>();
  if (const auto overlay = settings.find("overlay"); overlay != settings.end() && overlay->is_boolean())
    mOverlay = overlay->get<bool>();
}
