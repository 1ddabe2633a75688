#include "engine/ui/UiModule.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Dump.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/GraphicsContext.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RenderPasses.h"
#include "engine/Scene.h"
#include "engine/ScriptDriver.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRenderer.h"

namespace {
GameObject* findWidget(const std::string& path) {
  if (GameObject* found = Scene::current().find(path)) return found;
  for (Canvas* canvas : Canvas::all())
    if (GameObject* found = canvas->gameObject()->find(path)) return found;
  return nullptr;
}

std::string nodePath(const GameObject& node) {
  std::string path = node.name();
  for (const GameObject* at = node.parent(); at && at->parent(); at = at->parent()) path = at->name() + "/" + path;
  return path;
}

std::string press(const std::vector<std::string>& args) {
  if (args.empty()) return "usage: press PATH";
  // Node names may hold blanks ("Scroll View"): the path is the rest of the line.
  std::string path = args[0];
  for (size_t i = 1; i < args.size(); ++i) path += " " + args[i];
  GameObject* widget = findWidget(path);
  if (!widget) return "press: no widget at " + path;
  if (!widget->activeInHierarchy()) {
    Log::write("press: ", path, " is hidden; nothing pressed");
    return {};
  }
  EventSystem::layoutCanvases();
  const glm::vec2 at = EventSystem::screenCentre(*widget);
  const auto hit = EventSystem::instance().raycast(at);
  if (!hit)
    Log::write("press: ", path, " takes no hit; the tap goes to the world");
  else if (hit->node != widget && !hit->node->isChildOf(*widget))
    Log::write("press: ", path, " is covered by ", nodePath(*hit->node));
  // Down and up at once: the engine shows the press this frame and the release the next.
  Input::setPointer(true, at);
  Input::setPointer(false, at);
  return {};
}

// Paths below the canvas, as `press` takes them.
void collectButtons(const GameObject& node, const std::string& path, nlohmann::json& paths) {
  if (!node.activeSelf()) return;
  if (node.getComponent<Button>()) paths.push_back(path);
  for (const auto& child : node.children()) collectButtons(*child, path + "/" + child->name(), paths);
}

// What a script can press now: random play picks from these.
nlohmann::json widgetsDump() {
  nlohmann::json buttons = nlohmann::json::array();
  for (const Canvas* canvas : Canvas::all()) {
    const GameObject& root = *canvas->gameObject();
    if (!root.activeInHierarchy()) continue;
    for (const auto& part : root.children()) collectButtons(*part, part->name(), buttons);
  }
  return {{"buttons", buttons}};
}

int gLastDrawCalls = 0;
UiDrawList gList;
std::optional<size_t> gCover;

UiRenderer& renderer() {
  static std::unique_ptr<UiRenderer> renderer;
  static std::uint64_t rendererContext = 0;
  // A new GL context (a window made again, a phone's lost context) needs its own buffers, textures and shaders.
  const std::uint64_t context = GraphicsContext::generation();
  if (renderer && context != rendererContext) renderer->abandon();
  if (!renderer || context != rendererContext) {
    renderer = std::make_unique<UiRenderer>();
    rendererContext = context;
  }
  return *renderer;
}

void buildList() {
  EventSystem::layoutCanvases();
  gList.build(Canvas::all());
}

void render(int width, int height) {
  UiRenderer& drawer = renderer();
  drawer.render(gList, width, height);
  gLastDrawCalls = drawer.lastDrawCalls();
}

void drawCanvases(int width, int height) {
  buildList();
  render(width, height);
}

// The window in canvas world units, as the renderer maps them.
UiRect windowView(int width, int height) {
  const float halfHeight = Canvas::kWorldHeight * 0.5f;
  const float halfWidth = halfHeight * static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  return {{-halfWidth, -halfHeight}, {2.0f * halfWidth, 2.0f * halfHeight}};
}

bool coversWindow(int width, int height) {
  buildList();
  gCover = gList.cover(windowView(width, height));
  return gCover.has_value();
}

// Only the cover and what lies over it: nothing under it is seen, so none of it is decoded or uploaded yet.
void drawCover(int width, int height) {
  if (gCover) gList.dropBefore(*gCover);
  render(width, height);
}
}  // namespace

namespace UiModule {
void registerComponents() {
  ComponentRegistry::add<RectTransform>();
  ComponentRegistry::add<Canvas>();
  ComponentRegistry::add<CanvasGroup>();
  ComponentRegistry::add<RectMask>();
  ComponentRegistry::add<Image>();
  ComponentRegistry::add<Text>();
  ComponentRegistry::add<Button>();
  ComponentRegistry::add<ScrollRect>();
  ComponentRegistry::add<LayoutGroup>();
  ComponentRegistry::add<Animator>();
  ComponentRegistry::add<Animation>();
}

void install() {
  registerComponents();
  EventSystem::instance().reset();
  Engine::instance().addBeforeSceneHook([] { EventSystem::instance().process(); });
  RenderPasses::add(RenderPasses::kInterface, drawCanvases);
  RenderPasses::setCover(RenderPasses::kInterface, {coversWindow, drawCover});
  ScriptDriver::instance().addCommand("press", press);
  Dump::addSection("Widgets", widgetsDump);
}

int lastDrawCalls() { return gLastDrawCalls; }
}  // namespace UiModule
