/*
 * Places an interface in a fixed-height world and keeps its rectangles laid out for the current
 * window. Enabled canvases register in a shared list that all() hands out in sorting order, while
 * each canvas owns a camera object of its own. Conversions between reference units, pixels and
 * world units all derive from kWorldHeight and the screen height. layout() positions the root and
 * then walks the tree, remembering the layout version and screen size so that an unchanged tree is
 * not walked again.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiSettings.h"

namespace {
// Never destroyed: canvases may leave after static destruction began (the engine's scene is static too).
std::vector<Canvas*>& liveCanvases() {
  static auto* list = new std::vector<Canvas*>;
  return *list;
}

std::unique_ptr<GameObject> makeCameraObject() {
  auto object = std::make_unique<GameObject>("InterfaceCamera");
  // The canvas root lies at z = 0, so this distance of 100 falls between the clip planes set
  // below.
  object->setLocalPosition({0.0f, 0.0f, -100.0f});
  auto* camera = object->addComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = Canvas::kWorldHeight * 0.5f;
  camera->nearClipPlane = 0.3f;
  camera->farClipPlane = 1000.0f;
  return object;
}

float aspect() { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }
}  // namespace

Canvas::Canvas() : mCameraObject(makeCameraObject()) {}

// The copy builds its own camera and starts out unsettled, so its first layout() walks the whole
// tree.
Canvas::Canvas(const Canvas& other)
    : ComponentOf<Canvas>(other),
      mReferenceResolution(other.mReferenceResolution),
      mSortingOrder(other.mSortingOrder),
      mCameraObject(makeCameraObject()) {}

// Erasing a pointer that is not in the list does nothing, so this is harmless after onDisable().
Canvas::~Canvas() { std::erase(liveCanvases(), this); }

void Canvas::configure(const nlohmann::json& settings) {
  mReferenceResolution = UiSettings::vec2(settings, "referenceResolution", mReferenceResolution, kTypeName);
  // The height is a divisor in worldPerReference() and scaleFactor(), so a size that is not
  // positive is replaced as a whole.
  if (mReferenceResolution.x <= 0.0f || mReferenceResolution.y <= 0.0f) mReferenceResolution = {1080.0f, 1920.0f};
  mSortingOrder = static_cast<int>(UiSettings::number(settings, "sortingOrder", 0.0f, kTypeName));
}

void Canvas::awake() { layout(); }

void Canvas::onEnable() {
  auto& list = liveCanvases();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::onDisable() { std::erase(liveCanvases(), this); }

std::vector<Canvas*> Canvas::all() {
  // Sorts a copy, so the shared list stays in the order of enabling, and the stable sort keeps
  // that order between canvases with equal sorting orders.
  std::vector<Canvas*> sorted = liveCanvases();
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Canvas* a, const Canvas* b) { return a->mSortingOrder < b->mSortingOrder; });
  return sorted;
}

UiRect Canvas::rect() const {
  const float height = mReferenceResolution.y;
  // For a reference height of 1920 in a 1600 by 1200 window this gives 2560 by 1920; the reference
  // width plays no part.
  const glm::vec2 size(height * aspect(), height);
  return {-size * 0.5f, size};
}

float Canvas::scaleFactor() const { return static_cast<float>(Screen::height()) / mReferenceResolution.y; }

float Canvas::worldPerReference() const { return kWorldHeight / mReferenceResolution.y; }

float Canvas::worldPerPixel() { return kWorldHeight / static_cast<float>(Screen::height()); }

glm::vec3 Canvas::screenToWorldPoint(const glm::vec2& screen) {
  const glm::vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
  return glm::vec3((screen - centre) * worldPerPixel(), 0.0f);
}

glm::vec2 Canvas::worldToScreenPoint(const glm::vec3& world) {
  const glm::vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
  return glm::vec2(world) / worldPerPixel() + centre;
}

Camera& Canvas::camera() const { return *mCameraObject->getComponent<Camera>(); }

void Canvas::layout() {
  GameObject* root = gameObject();
  if (!root) return;
  root->setPosition(glm::vec3(0.0f));
  root->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  const GameObject* parent = root->parent();
  glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
  // A parent axis scaled to almost nothing is treated as 1, because the root's scale is divided by
  // it below.
  for (int i = 0; i < 3; ++i)
    if (std::abs(parentScale[i]) < 1e-6f) parentScale[i] = 1.0f;
  const float scale = worldPerReference();
  // Cancels the parent's scale: under a parent scaled by 2 the local scale is halved, and the
  // world scale stays the same.
  root->setLocalScale({scale / parentScale.x, scale / parentScale.y, scale / parentScale.z});
  root->watchLayout(GameObject::LayoutRead::Position);
  const glm::ivec2 screen(Screen::width(), Screen::height());
  // The root's placement above runs on every call; only the walk over the children is skipped.
  if (mSettled && GameObject::layoutVersion() == mSettledVersion && screen == mSettledScreen) return;
  const std::uint64_t before = GameObject::layoutVersion();
  for (const auto& child : root->children()) layoutNode(*child);
  mSettledVersion = GameObject::layoutVersion();
  // A pass that moved something, say from version 7 to 9, is not settled. The next pass that
  // starts and ends at 9 is, and the one after it returns early.
  mSettled = mSettledVersion == before;
  mSettledScreen = screen;
}

void Canvas::layoutNode(GameObject& node) {
  auto* rectTransform = node.getComponent<RectTransform>();
  const GameObject* parent = node.parent();
  const bool stacked = parent && parent->getComponent<LayoutGroup>();
  node.watchLayout(rectTransform && !stacked ? GameObject::LayoutRead::ZeroSigns : GameObject::LayoutRead::Position);
  // A parent's rectangle has to be applied before its children are visited, since the recursion
  // below lays them out under it.
  if (rectTransform) rectTransform->applyLayout();
  for (const auto& child : node.children()) layoutNode(*child);
  // After the children, so the stack uses their current sizes and their own layout does not move them again.
  if (auto* group = node.getComponent<LayoutGroup>()) group->arrange();
}
