/*
 * Resolves widget keys to scene nodes and forwards small changes to the component a node carries.
 * The typed lookups go through node() and the setters build on them, so a missing node or
 * component ends as a null pointer and the call does nothing. Handles are read again on each
 * lookup, which is how a destroyed node drops out without being removed from the map.
 */
#include "screens/WidgetMap.h"

#include <nlohmann/json.hpp>

#include "core/ResourcesTools.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void WidgetMap::reset(GameObject* root) {
  clear();
  mSelf = root;
}

void WidgetMap::clear() {
  mNodes.clear();
  mSelf = nullptr;
}

void WidgetMap::remove(std::string_view key) {
  if (key == kSelf) {
    mSelf = nullptr;
    return;
  }
  // Erases through the iterator because find accepts a string_view here, while erasing by such a
  // key needs C++23.
  if (const auto found = mNodes.find(key); found != mNodes.end()) mNodes.erase(found);
}

GameObject* WidgetMap::bind(std::string_view key, GameObject* parent, std::string_view path, std::string_view owner) {
  GameObject* found = parent ? parent->find(path) : nullptr;
  // A failed lookup returns before bindNode, so an earlier binding of the same key stays in place.
  if (!found) {
    Log::write(owner, ": no widget ", path, " for ", key);
    return nullptr;
  }
  bindNode(key, found);
  return found;
}

void WidgetMap::bindNode(std::string_view key, GameObject* node) {
  if (key == kSelf)
    mSelf = node;
  else if (const auto found = mNodes.find(key); found != mNodes.end())
    found->second = node;
  else
    mNodes.emplace(key, node);
}

GameObject* WidgetMap::node(std::string_view key) const {
  if (key == kSelf) return mSelf.get();
  const auto found = mNodes.find(key);
  return found == mNodes.end() ? nullptr : found->second.get();
}

Text* WidgetMap::text(std::string_view key) const {
  GameObject* found = node(key);
  return found ? found->getComponent<Text>() : nullptr;
}

Image* WidgetMap::image(std::string_view key) const {
  GameObject* found = node(key);
  return found ? found->getComponent<Image>() : nullptr;
}

Button* WidgetMap::button(std::string_view key) const {
  GameObject* found = node(key);
  return found ? found->getComponent<Button>() : nullptr;
}

void WidgetMap::setActive(std::string_view key, bool active) const {
  if (GameObject* found = node(key)) found->setActive(active);
}

void WidgetMap::setText(std::string_view key, std::string text) const {
  if (Text* widget = this->text(key)) widget->setText(std::move(text));
}

void WidgetMap::setSprite(std::string_view key, std::shared_ptr<const Sprite> sprite) const {
  if (Image* widget = image(key)) widget->setSprite(std::move(sprite));
}

void WidgetMap::imageText(std::string_view iconKey, std::string_view textKey, IconText layout) const {
  GameObject* icon = node(iconKey);
  const Text* label = text(textKey);
  RectTransform* iconRect = icon ? icon->getComponent<RectTransform>() : nullptr;
  RectTransform* textRect = label ? label->gameObject()->getComponent<RectTransform>() : nullptr;
  if (!iconRect || !textRect) return;
  // Both widths are measured at this moment, the text's from its preferred width and not its rect,
  // so call this again after changing the text or the icon's size. Only x is written below; each
  // widget keeps its own y.
  const float iconWidth = iconRect->rect().size.x;
  const float textWidth = label->preferredWidth();
  const Util::IconTextLayout place = layout == IconText::Right       ? Util::imageTextRight(iconWidth, textWidth)
                                     : layout == IconText::TextFirst ? Util::textImageRight(iconWidth, textWidth)
                                                                     : Util::imageText(iconWidth, textWidth);
  iconRect->setAnchoredPosition({place.imageX, iconRect->anchoredPosition().y});
  textRect->setAnchoredPosition({place.textX, textRect->anchoredPosition().y});
}

namespace {
// The catalogue key of a sprite path; a sprite that a template sets itself keeps its path.
std::string spriteName(const Sprite& sprite) {
  // Searches the catalogue backwards, from path to key; if two keys share a path, the first one
  // met is reported.
  for (const auto& [key, path] : ResourcesTools::spritePaths())
    if (path == sprite.path) return key;
  return sprite.path;
}
}  // namespace

nlohmann::json WidgetMap::dump() const {
  nlohmann::json widgets = nlohmann::json::object();
  auto add = [&widgets](std::string_view key, const GameObject* widget) {
    // A key whose node has left the scene is omitted from the dump.
    if (!widget) return;
    nlohmann::json entry{{"active", widget->activeSelf()}};
    if (const Text* label = widget->getComponent<Text>()) entry["text"] = label->text();
    // An Image without a sprite is written as "", which keeps it distinct from a widget with no
    // Image, whose entry has no "sprite" at all.
    if (const Image* picture = widget->getComponent<Image>())
      entry["sprite"] = picture->sprite() ? spriteName(*picture->sprite()) : "";
    widgets[std::string(key)] = entry;
  };
  add(kSelf, mSelf.get());
  for (const auto& [key, handle] : mNodes) add(key, handle.get());
  return widgets;
}
