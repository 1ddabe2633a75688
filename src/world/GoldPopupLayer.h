#pragma once
#include <optional>
#include <vector>

class GameObject;
class MeshRenderer;
class TextMesh;

// Gold pop-ups fly over the main screen's panels into the gold counter, but never over a dialog: while a
// menu, dialog or lesson is open they are drawn with the world, under the interface.
class GoldPopupLayer {
 public:
  // The pop-up's renderers and texts, gathered once: its parts stay the same through its flight.
  void gather(const GameObject& popup);
  // Once a frame; the parts are only touched when a dialog opens or closes.
  void update();

 private:
  std::vector<MeshRenderer*> mParts;
  std::vector<TextMesh*> mTexts;
  std::optional<bool> mOverInterface;
};
