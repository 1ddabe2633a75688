/*
 * Animates a label that init has prepared: init finds the icon and text, either of which may be
 * missing, and sets the timer, then update moves, fades and finally destroys the object. During
 * BUILD_PAUSE only the layer is updated, so position, alpha and timer freeze together.
 */
#include "world/BlockGoldTextScript.h"

#include "core/GameFlags.h"
#include "core/Util.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Scene.h"
#include "engine/TextMesh.h"
#include "engine/Time.h"
#include "world/GoldPopupLayer.h"

void BlockGoldTextScript::init(const std::string& number, const glm::vec3&) {
  GameObject* icon = gameObject()->find("Icon");
  GameObject* text = gameObject()->find("Text");
  mIcon = icon ? icon->getComponent<MeshRenderer>() : nullptr;
  mIconParts.clear();
  if (icon)
    for (MeshRenderer* part : icon->getComponentsInChildren<MeshRenderer>()) mIconParts.push_back(part);
  mText = text ? text->getComponent<TextMesh>() : nullptr;
  if (mText) mText->setText(number);
  mTimer = 1.0f;
  mLayer.gather(*gameObject());
}

void BlockGoldTextScript::update() {
  mLayer.update();
  if (GameFlags::BUILD_PAUSE) return;
  const float dt = Time::deltaTime();
  GameObject& label = *gameObject();
  if (const Camera* camera = Camera::main()) {
    label.setRotation(camera->gameObject()->rotation());
    // A view size of 20 gives scale 2, and 5 gives 0.5.
    if (camera->orthographic) label.setLocalScale(glm::vec3(camera->orthographicSize / kReferenceViewSize));
  }
  label.translate(glm::vec3(0.0f, 6.0f * dt, 0.0f));
  for (MeshRenderer* part : mIconParts) {
    // Alpha drops by the same dt as the timer, so a part starting at 1 reaches 0 just as the label
    // expires.
    glm::vec4 c = part->material().color();
    c.a -= dt;
    part->material().setColor(c);
  }
  if (mText) {
    glm::vec4 c = mText->color();
    c.a -= dt;
    mText->setColor(c);
  }
  mTimer -= dt;
  if (mTimer <= 0.0f || !Util::isInView(label.position())) label.scene()->destroy(&label);
}
