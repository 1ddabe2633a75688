/*
 * Moves the content's anchored position in response to drags, and on each update either samples
 * the drag speed, springs the content back into bounds or lets it glide. A drag runs from
 * beginDrag() through drag() calls to endDrag(), with drag() adding up movement that update()
 * turns into velocity. Bounds are measured in the local space of the content's parent, the same
 * space the anchored position uses. Every instance also registers its address in a live set, so a
 * held pointer can be checked without dereferencing it.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <unordered_set>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSettings.h"

namespace {
// Never destroyed: scroll views may go after static destruction began (the engine's scene is static too).
std::unordered_set<const ScrollRect*>& liveScrollRects() {
  static auto* set = new std::unordered_set<const ScrollRect*>;
  return *set;
}

// A rectangle's bounds in another object's local plane (through world space, so any nesting works).
UiRect boundsIn(const RectTransform& rect, const GameObject& space) {
  glm::vec3 corners[4];
  rect.worldCorners(corners);
  const glm::mat4 toSpace = glm::inverse(space.localToWorldMatrix());
  glm::vec2 min(1e30f), max(-1e30f);
  for (const glm::vec3& corner : corners) {
    const glm::vec2 p(toSpace * glm::vec4(corner, 1.0f));
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  return {min, max - min};
}

constexpr float kRubberBand = 0.5f;    // share of a drag that still moves content beyond its ends
constexpr float kReturnRate = 12.0f;   // per second, springing back into bounds
constexpr float kStopSpeed = 1.0f;     // reference units per second
}  // namespace

ScrollRect::ScrollRect() { liveScrollRects().insert(this); }

// Drag state and velocity are left at their defaults, so a copy starts at rest. It must register
// itself too, or isLive() would deny it.
ScrollRect::ScrollRect(const ScrollRect& other)
    : ComponentOf<ScrollRect>(other),
      mContentPath(other.mContentPath),
      mViewportPath(other.mViewportPath),
      mHorizontal(other.mHorizontal),
      mVertical(other.mVertical),
      mInertia(other.mInertia),
      mDecelerationRate(other.mDecelerationRate),
      mElastic(other.mElastic) {
  liveScrollRects().insert(this);
}

ScrollRect::~ScrollRect() { liveScrollRects().erase(this); }

bool ScrollRect::isLive(const ScrollRect* scrollRect) {
  return scrollRect && liveScrollRects().count(scrollRect) > 0;
}

void ScrollRect::configure(const nlohmann::json& settings) {
  mContentPath = UiSettings::text(settings, "content", mContentPath, kTypeName);
  mViewportPath = UiSettings::text(settings, "viewport", mViewportPath, kTypeName);
  mHorizontal = UiSettings::flag(settings, "horizontal", mHorizontal, kTypeName);
  mVertical = UiSettings::flag(settings, "vertical", mVertical, kTypeName);
  mInertia = UiSettings::flag(settings, "inertia", mInertia, kTypeName);
  mDecelerationRate = UiSettings::number(settings, "decelerationRate", mDecelerationRate, kTypeName);
  mElastic = UiSettings::flag(settings, "elastic", mElastic, kTypeName);
}

RectTransform* ScrollRect::content() const {
  GameObject* node = gameObject() ? gameObject()->find(mContentPath) : nullptr;
  return node ? node->getComponent<RectTransform>() : nullptr;
}

RectTransform* ScrollRect::viewport() const {
  GameObject* node = gameObject() ? gameObject()->find(mViewportPath) : nullptr;
  return node ? node->getComponent<RectTransform>() : nullptr;
}

glm::vec2 ScrollRect::outOfBounds() const {
  RectTransform* view = viewport();
  RectTransform* inner = content();
  // A missing viewport, content or parent reads as in bounds, so update() applies no spring.
  if (!view || !inner || !inner->gameObject()->parent()) return glm::vec2(0.0f);
  const GameObject& space = *inner->gameObject()->parent();
  const UiRect viewBounds = boundsIn(*view, space);
  const UiRect contentBounds = boundsIn(*inner, space);
  glm::vec2 delta(0.0f);
  // Content smaller than the viewport sits at its top-left; larger content must cover it.
  if (contentBounds.size.x <= viewBounds.size.x)
    delta.x = viewBounds.min.x - contentBounds.min.x;
  else if (contentBounds.min.x > viewBounds.min.x)
    delta.x = viewBounds.min.x - contentBounds.min.x;
  else if (contentBounds.max().x < viewBounds.max().x)
    delta.x = viewBounds.max().x - contentBounds.max().x;
  if (contentBounds.size.y <= viewBounds.size.y)
    delta.y = viewBounds.max().y - contentBounds.max().y;
  else if (contentBounds.max().y < viewBounds.max().y)
    delta.y = viewBounds.max().y - contentBounds.max().y;
  else if (contentBounds.min.y > viewBounds.min.y)
    delta.y = viewBounds.min.y - contentBounds.min.y;
  // delta is the correction that would bring the content back, so its negative is the overshoot.
  // With the view's top at 0 and taller content whose top is at -40, delta.y is 40 and the result
  // -40: the content sits 40 too low.
  return -delta * axisMask();
}

void ScrollRect::moveContent(const glm::vec2& delta) {
  if (RectTransform* inner = content()) inner->setAnchoredPosition(inner->anchoredPosition() + delta * axisMask());
}

void ScrollRect::beginDrag() {
  mDragging = true;
  mVelocity = glm::vec2(0.0f);
}

void ScrollRect::drag(const glm::vec2& worldDelta) {
  RectTransform* inner = content();
  if (!mDragging || !inner || !inner->gameObject()->parent()) return;
  const glm::mat4 toParent = glm::inverse(inner->gameObject()->parent()->localToWorldMatrix());
  // A w of 0 leaves out the parent's translation, so only its rotation and scale act on the
  // movement; under a scale of 2, 10 world units become 5.
  glm::vec2 delta = glm::vec2(toParent * glm::vec4(worldDelta, 0.0f, 0.0f)) * axisMask();
  const glm::vec2 beyond = outOfBounds();
  for (int axis = 0; axis < 2; ++axis) {
    // Pulling further past an end moves the content only part of the way.
    const bool outward = beyond[axis] != 0.0f && (delta[axis] > 0.0f) == (beyond[axis] > 0.0f);
    // Equal signs mean moving further out: 40 too low and dragged by -10, elastic content moves -5
    // and other content stays put. Drags back towards the bounds keep their full length.
    if (outward) delta[axis] *= mElastic ? kRubberBand : 0.0f;
  }
  moveContent(delta);
  // Adds the damped movement, so the release speed matches what the content did, not the pointer.
  // Several drags in one frame add up.
  mDragMovement += delta;
}

void ScrollRect::endDrag() { mDragging = false; }

void ScrollRect::update() {
  const float dt = Time::deltaTime();
  // Also protects the division by dt below; movement gathered so far waits for the next update.
  if (dt <= 0.0f) return;
  if (mDragging) {
    // Smoothed drag speed, for the glide after release.
    mVelocity = glm::mix(mVelocity, mDragMovement / dt, std::min(1.0f, dt * 10.0f));
    mDragMovement = glm::vec2(0.0f);
    return;
  }
  mDragMovement = glm::vec2(0.0f);
  const glm::vec2 beyond = outOfBounds();
  glm::vec2 step(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    if (beyond[axis] != 0.0f) {
      mVelocity[axis] = 0.0f;
      // The exponential makes the return independent of frame rate: at 1/60 s about 18% of the
      // overshoot goes, so 40 shrinks by about 7.
      const float back = mElastic ? -beyond[axis] * (1.0f - std::exp(-kReturnRate * dt)) : -beyond[axis];
      // The exponential alone would only creep towards the end, so the last half unit is closed in
      // one step.
      step[axis] = std::abs(beyond[axis]) < 0.5f ? -beyond[axis] : back;
    } else if (mInertia && std::abs(mVelocity[axis]) > kStopSpeed) {
      step[axis] = mVelocity[axis] * dt;
      // Raising the rate to dt makes the factors over one second multiply to the rate itself,
      // whatever the frame length: 100 units per second falls to 13.5.
      mVelocity[axis] *= std::pow(mDecelerationRate, dt);
    } else {
      mVelocity[axis] = 0.0f;
    }
  }
  if (step != glm::vec2(0.0f)) moveContent(step);
}
