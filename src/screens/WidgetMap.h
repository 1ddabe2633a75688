#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/Assets.h"
#include "engine/Handle.h"

class Button;
class GameObject;
class Image;
class Text;

// A screen's widget map: widget key → scene node. Operations on a key that was never bound do nothing, so a
// template lacking a node costs its widget, not the screen. A node that leaves the scene (with its root, say)
// reads as never bound.
class WidgetMap {
 public:
  // Starts a new map whose "Self" is `root`.
  void reset(GameObject* root);
  void clear() { mNodes.clear(); }
  void remove(const std::string& key) { mNodes.erase(key); }
  // Binds `key` to the node at `path` below `parent`; a missing node is logged under `owner`.
  GameObject* bind(const std::string& key, GameObject* parent, std::string_view path, std::string_view owner);
  void bindNode(const std::string& key, GameObject* node) { mNodes[key] = node; }

  bool has(const std::string& key) const { return node(key) != nullptr; }
  GameObject* node(const std::string& key) const;
  Text* text(const std::string& key) const;
  Image* image(const std::string& key) const;
  Button* button(const std::string& key) const;

  void setActive(const std::string& key, bool active) const;
  void setText(const std::string& key, std::string text) const;
  void setSprite(const std::string& key, std::shared_ptr<const Sprite> sprite) const;
  enum class IconText {
    Centred,    // icon then text, centred on their parent's origin
    Right,      // icon then text, ending at the origin
    TextFirst,  // text then icon, centred on the origin
  };
  // Lays an icon and a text out as one group.
  void imageText(const std::string& iconKey, const std::string& textKey, IconText layout = IconText::Centred) const;

  // Key → {"active", and "text" / "sprite" where the widget has one}; sprites by catalogue key where they
  // have one, else by path.
  nlohmann::json dump() const;

 private:
  std::map<std::string, Handle<GameObject>> mNodes;
};
