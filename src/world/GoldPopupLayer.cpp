#include "world/GoldPopupLayer.h"

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/TextMesh.h"
#include "world/WorldEvents.h"

void placeGoldPopupLayer(GameObject& popup) {
  const bool overInterface = !WorldEvents::listener().isOpenMenu();
  for (MeshRenderer* part : popup.getComponentsInChildren<MeshRenderer>(true)) part->setOverlay(overInterface);
  for (TextMesh* text : popup.getComponentsInChildren<TextMesh>(true)) text->setOverlay(overInterface);
}
