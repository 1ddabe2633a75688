#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Assets.h"
#include "engine/Handle.h"

class Button;
class GameObject;
class Image;
class Text;

// A screen's widget map: widget key → scene node. Operations on a key that was never bound do nothing, so a
// template lacking a node costs its widget, not the screen. A node that leaves the scene (with its root, say)
// reads as never bound. Lookups run every frame (whether a screen is open, where the gold counter is), so
// they hash a key without copying it, and "Self" has a slot of its own.
class WidgetMap {
 public:
  static constexpr std::string_view kSelf = "Self";

  // Starts a new map whose "Self" is `root`.
  void reset(GameObject* root);
  void clear();
  void remove(std::string_view key);
  // Binds `key` to the node at `path` below `parent`; a missing node is logged under `owner`.
  GameObject* bind(std::string_view key, GameObject* parent, std::string_view path, std::string_view owner);
  void bindNode(std::string_view key, GameObject* node);

  bool has(std::string_view key) const { return node(key) != nullptr; }
  GameObject* node(std::string_view key) const;
  Text* text(std::string_view key) const;
  Image* image(std::string_view key) const;
  Button* button(std::string_view key) const;

  void setActive(std::string_view key, bool active) const;
  void setText(std::string_view key, std::string text) const;
  void setSprite(std::string_view key, std::shared_ptr<const Sprite> sprite) const;
  enum class IconText {
    Centred,    // icon then text, centred on their parent's origin
    Right,      // icon then text, ending at the origin
    TextFirst,  // text then icon, centred on the origin
  };
  // Lays an icon and a text out as one group.
  void imageText(std::string_view iconKey, std::string_view textKey, IconText layout = IconText::Centred) const;

  // Key → {"active", and "text" / "sprite" where the widget has one}; sprites by catalogue key where they
  // have one, else by path.
  nlohmann::json dump() const;

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  Handle<GameObject> mSelf;
  std::unordered_map<std::string, Handle<GameObject>, KeyHash, std::equal_to<>> mNodes;  // every key but "Self"
};
