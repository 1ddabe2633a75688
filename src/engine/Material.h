#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// How a surface is shaded. Each kind is one shader variant, so the renderer batches by it.
enum class MaterialKind { Default, Water, Metal, Glass, Emissive };
constexpr int kMaterialKindCount = 5;

std::optional<MaterialKind> materialKindFromName(std::string_view name);
const char* materialKindName(MaterialKind kind);

// A renderer's own material: a kind, named colour properties and switchable keywords, in the manner of
// the usual engines ("_Color" is the base colour, "_EmissionColor" glows while the "_EMISSION" keyword is on).
class Material {
 public:
  static constexpr const char* kColor = "_Color";
  static constexpr const char* kEmissionColor = "_EmissionColor";
  static constexpr const char* kEmissionKeyword = "_EMISSION";

  Material() = default;
  explicit Material(MaterialKind kind) : mKind(kind) {}

  MaterialKind kind() const { return mKind; }
  void setKind(MaterialKind kind) { mKind = kind; }

  // Unknown names are kept too, so scripts may use properties of their own.
  void setColor(std::string_view name, const glm::vec4& rgba);
  // Black with full alpha when the property was never set, white for "_Color".
  glm::vec4 getColor(std::string_view name) const;
  glm::vec4 color() const { return getColor(kColor); }
  void setColor(const glm::vec4& rgba) { setColor(kColor, rgba); }

  void enableKeyword(std::string_view keyword);
  void disableKeyword(std::string_view keyword);
  bool isKeywordEnabled(std::string_view keyword) const;

  // What the shader adds as light of its own: the emission colour while its keyword is on.
  glm::vec3 emission() const;
  // Drawn blended after the opaque world.
  bool isTransparent() const;

 private:
  MaterialKind mKind = MaterialKind::Default;
  glm::vec4 mBaseColor{1.0f};
  glm::vec4 mEmissionColor{0.0f, 0.0f, 0.0f, 1.0f};
  std::vector<std::pair<std::string, glm::vec4>> mOtherColors;
  std::vector<std::string> mKeywords;
};
