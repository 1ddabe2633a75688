/*
 * Switches the gathered renderers and texts between overlay and world drawing as menus close and
 * open, remembering the last choice so that unchanged frames return early.
 */
#include "world/GoldPopupLayer.h"

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/TextMesh.h"
#include "world/WorldEvents.h"

void GoldPopupLayer::gather(const GameObject& popup) {
  mParts = popup.getComponentsInChildren<MeshRenderer>(true);
  mTexts = popup.getComponentsInChildren<TextMesh>(true);
  // An empty value equals neither true nor false, so the next update sets the new parts in either
  // case.
  mOverInterface.reset();
}

void GoldPopupLayer::update() {
  const bool overInterface = !WorldEvents::listener().isOpenMenu();
  if (mOverInterface == overInterface) return;
  mOverInterface = overInterface;
  for (MeshRenderer* part : mParts) part->setOverlay(overInterface);
  for (TextMesh* text : mTexts) text->setOverlay(overInterface);
}
