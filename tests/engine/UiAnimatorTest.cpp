/*
 * Tests keyframe curves on their own, then clips played on small UI trees loaded from JSON. The
 * curve test parses a curve and samples it directly. The other tests load a tree, run a number of
 * frames, and read the result back from the animated nodes and from the player component. Animator
 * moves between named states, while Animation plays named clips and can queue them. Frame counts
 * stand for time, so each expected pose depends on how many frames ran since play().
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTestScene.h"
#include "engine/Time.h"
#include "engine/ui/Animation.h"
#include "engine/ui/AnimationCurve.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Graphic.h"

namespace {
TEST(UiAnimationCurveTest, EvaluatesKeysByMode) {
  struct Case {
    const char* name;
    const char* curve;
    float time, value;
  };
  const Case cases[] = {
      {"linear middle", R"({"mode": "Linear", "keys": [[0, 0], [1, 10]]})", 0.5f, 5.0f},
      {"linear second segment", R"({"mode": "Linear", "keys": [[0, 0], [1, 10], [3, 0]]})", 2.0f, 5.0f},
      {"smooth ends are flat", R"([[0, 0], [1, 10]])", 0.25f, 1.5625f},
      {"smooth middle", R"([[0, 0], [1, 10]])", 0.5f, 5.0f},
      {"before the first key", R"([[1, 3], [2, 7]])", -4.0f, 3.0f},
      {"after the last key", R"([[1, 3], [2, 7]])", 9.0f, 7.0f},
      {"step holds", R"({"mode": "Step", "keys": [[0, 1], [0.5, 0], [1, 1]]})", 0.75f, 0.0f},
      {"explicit tangents", R"([[0, 0, 0, 2], [1, 2, 2, 0]])", 0.5f, 1.0f},
      {"unsorted keys", R"({"mode": "Linear", "keys": [[1, 10], [0, 0]]})", 0.25f, 2.5f},
      {"overshoot through a middle key", R"([[0, 0], [0.5, 1.2], [1, 1]])", 0.5f, 1.2f},
  };
  for (const auto& c : cases) {
    AnimationCurve curve;
    std::string error;
    ASSERT_TRUE(AnimationCurve::fromJson(nlohmann::json::parse(c.curve), curve, &error)) << c.name << ": " << error;
    EXPECT_NEAR(curve.evaluate(c.time), c.value, 1e-4f) << c.name;
  }
  // Each text is valid JSON, so parse() succeeds and the refusal has to come from fromJson: no
  // keys, a key without a value, a value that is no number, an unknown mode, and a bare number.
  for (const char* bad : {R"([])", R"([[0]])", R"([[0, "x"]])", R"({"mode": "Wobbly", "keys": [[0, 1]]})", R"(3)"}) {
    AnimationCurve curve;
    std::string error;
    EXPECT_FALSE(AnimationCurve::fromJson(nlohmann::json::parse(bad), curve, &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

class UiAnimatorTest : public UiSceneTest {};

// A two-second intro sliding "Panel" from 300 to 0, then an idle state; "Pulse" loops.
const char* kAnimated = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Root", "components": [{"type": "RectTransform"},
    {"type": "Animator", "defaultState": "New State", "states": [
      {"name": "New State"},
      {"name": "Intro", "next": "Idle", "clip": {"tracks": [
        {"path": "Panel", "property": "anchoredPosition.y", "curve": {"mode": "Linear", "keys": [[0, 300], [2, 0]]}},
        {"path": "Panel", "property": "alpha", "curve": {"mode": "Linear", "keys": [[0, 0], [1, 1]]}}]}},
      {"name": "Idle"},
      {"name": "Pulse", "clip": {"loop": true, "tracks": [
        {"path": "Panel", "property": "scale", "curve": {"mode": "Linear", "keys": [[0, 1], [0.5, 1.5], [1, 1]]}}]}}]}],
   "children": [{"name": "Panel", "components": [{"type": "RectTransform"}]}]}]})";

TEST_F(UiAnimatorTest, PlayedStateRunsFromItsStartAndReportsNormalizedTime) {
  load(kAnimated);
  frames(1);
  auto* animator = node("Canvas/Root").getComponent<Animator>();
  ASSERT_TRUE(animator->hasController());
  EXPECT_EQ(animator->currentStateName(), "New State");

  ASSERT_TRUE(animator->play("Intro"));
  EXPECT_EQ(animator->currentStateName(), "Intro");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
  auto* panel = node("Canvas/Root/Panel").getComponent<RectTransform>();
  EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 300.0f);  // first pose at once
  // Used only to turn seconds into frame counts; the fallback avoids a division by zero while no
  // frame time is known. At 1/30, half a second is 15 frames.
  const float dt = Time::deltaTime() > 0.0f ? Time::deltaTime() : 1.0f / 30.0f;

  struct Step {
    float seconds;       // of play since the state started
    float normalized;    // expected
    float panelY;
  };
  // The start pose shows for one frame; from then on each frame advances by its time.
  const Step steps[] = {{0.5f, 0.25f, 225.0f}, {1.0f, 0.5f, 150.0f}, {1.5f, 0.75f, 75.0f}};
  float played = 0.0f;
  // Spends the frame that shows the start pose; without it each step below would be one frame
  // short.
  frames(1);
  for (const auto& step : steps) {
    // Rounds because the float quotient can land just under a whole number, and truncating would
    // then lose a frame. Only the frames since the previous step are run.
    const int count = static_cast<int>(std::lround((step.seconds - played) / dt));
    frames(count);
    played = step.seconds;
    EXPECT_NEAR(animator->normalizedTime(), step.normalized, 1e-3f) << step.seconds;
    EXPECT_NEAR(panel->anchoredPosition().y, step.panelY, 0.1f) << step.seconds;
  }
  // The alpha curve ends at 1 s, so by 1.5 s it has been holding its last value. Panel's JSON
  // lists only a RectTransform, so the lookup relies on a CanvasGroup having been added since
  // loading.
  EXPECT_FLOAT_EQ(node("Canvas/Root/Panel").getComponent<CanvasGroup>()->alpha(), 1.0f);

  // Replaying restarts it.
  animator->play("Intro");
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
  EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 300.0f);
  // One frame for the start pose, the clip's two seconds, and one more to be past the handover
  // despite rounding.
  frames(1 + static_cast<int>(std::lround(2.0f / dt)) + 1);
  // At its end it handed over to the next state, holding the last pose.
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(panel->anchoredPosition().y, 0.0f);
}

TEST_F(UiAnimatorTest, DisabledAnimatorHoldsItsPoseAndUnknownStatesAreRefused) {
  load(kAnimated);
  frames(1);
  auto* animator = node("Canvas/Root").getComponent<Animator>();
  // A refused play() must leave the current state as it was.
  EXPECT_FALSE(animator->play("Missing"));
  EXPECT_EQ(animator->currentStateName(), "New State");
  animator->play("Pulse");
  // After the start frame, eight frames at 1/30 s are about 0.27 s; the scale rises by 1 per
  // second, so it is near 1.27, clearly off its resting value of 1.
  frames(1 + 8);
  const float held = node("Canvas/Root/Panel").localScale().x;
  const float time = animator->normalizedTime();
  EXPECT_GT(held, 1.0f);
  animator->setEnabled(false);
  frames(10);
  EXPECT_FLOAT_EQ(node("Canvas/Root/Panel").localScale().x, held);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), time);
  animator->setEnabled(true);
  // Two more seconds on a one-second loop bring the time to about 2.27. The ten frames spent
  // disabled add nothing.
  frames(60);
  // A looping state counts its loops in the whole part.
  EXPECT_GT(animator->normalizedTime(), 1.5f);
}

// An empty path targets the player's own object, so these clips scale, fade, hide or disable the
// Badge that plays them. "show" sets its length explicitly and names the component that its
// "enabled" track switches.
const char* kClips = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Badge", "components": [{"type": "RectTransform"}, {"type": "Image"},
    {"type": "Animation", "clip": "pop", "clips": {
      "pop": {"tracks": [{"path": "", "property": "scale", "curve": {"mode": "Linear", "keys": [[0, 0], [0.5, 1]]}}]},
      "fade": {"tracks": [{"path": "", "property": "color.a", "curve": {"mode": "Linear", "keys": [[0, 1], [0.5, 0]]}},
                          {"path": "", "property": "active", "curve": [[0, 1], [0.5, 0]]}]},
      "show": {"length": 1, "tracks": [{"path": "", "property": "enabled", "component": "Animation",
                                        "curve": [[0, 1], [1, 0]]}]}}}]}]})";

TEST_F(UiAnimatorTest, ClipPlayerPlaysQueuesAndStops) {
  load(kClips);
  auto* player = node("Canvas/Badge").getComponent<Animation>();
  EXPECT_FALSE(player->isPlaying());
  ASSERT_TRUE(player->play("pop"));
  EXPECT_TRUE(player->playQueued("fade"));
  EXPECT_TRUE(player->isPlaying("pop"));
  frames(20);  // two thirds of a second: pop done, fade under way
  EXPECT_TRUE(player->isPlaying("fade"));
  // "fade" has no scale track, so the last value written by "pop" stays.
  EXPECT_FLOAT_EQ(node("Canvas/Badge").localScale().x, 1.0f);
  // Forty frames are about 1.33 s, past the combined 1 s of both clips. The "active" track ended
  // at 0, which leaves the object hidden.
  frames(20);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(node("Canvas/Badge").activeSelf());
  EXPECT_FALSE(player->play("nothing"));
}

TEST_F(UiAnimatorTest, ClipCanSwitchItsOwnPlayerOffAtTheEnd) {
  load(kClips);
  auto* player = node("Canvas/Badge").getComponent<Animation>();
  player->play("show");
  // About halfway through the clip the curve is still near the middle of its way from 1 to 0, and
  // the player still counts as enabled.
  frames(15);
  EXPECT_TRUE(player->enabled());
  // Now past the 1 s length: the clip has disabled its own player, which must also stop reporting
  // that it plays.
  frames(20);
  EXPECT_FALSE(player->enabled());
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(UiAnimatorTest, BadClipDataIsLoggedAndLeftOut) {
  // "bad" uses an unknown property, and "worse" animates "enabled" without naming a component.
  // Each is dropped alone, so "good", with its empty track list, survives beside them. Likewise a
  // speed that is no number does not cost the state "Ok" its place.
  load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "A", "components": [{"type": "RectTransform"},
      {"type": "Animation", "clips": {"good": {"tracks": []}, "bad": {"tracks": [{"property": "wiggle", "curve": [[0, 1]]}]},
                                      "worse": {"tracks": [{"property": "enabled", "curve": [[0, 1]]}]}}},
      {"type": "Animator", "states": [{"name": "Ok", "speed": "fast"}, {"nameless": true}]}]}]})");
  auto* player = node("Canvas/A").getComponent<Animation>();
  EXPECT_TRUE(player->hasClip("good"));
  EXPECT_FALSE(player->hasClip("bad"));
  EXPECT_FALSE(player->hasClip("worse"));
  auto* animator = node("Canvas/A").getComponent<Animator>();
  EXPECT_TRUE(animator->hasState("Ok"));
  EXPECT_TRUE(animator->play("Ok"));
}
}  // namespace
