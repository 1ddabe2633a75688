/*
 * Binds the demo panel and its close button, and closes the panel when a press named "Close"
 * reaches the handler.
 */
#include "DemoScreen.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"

void DemoScreen::setTransform(GameObject* transform) {
  transform->setActive(false);
  mTransformDictionary.reset(transform);
  mTransformDictionary.bind("Close", transform, "Close", className());
  // A panel without this button is accepted; it merely gets no listener.
  if (Button* close = mTransformDictionary.button("Close")) close->addListener([this] { press("Close", 0); });
}

void onDemoButtonClickEvent(Game& /*game*/, const std::string& name, int32_t /*index*/) {
  if (name == "Close") DemoScreen::getInstance()->close();
}
