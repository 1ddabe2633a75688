#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/AnimationClip.h"

// A state machine of named states, each playing one clip (or none) on the object's subtree. One state is
// current; playing a state starts it from its beginning; a state that does not loop may hand over to a
// next state when it ends. A disabled animator holds the pose it reached.
// Settings: {"states": [{"name": "...", "clip": clip data (optional), "speed": n, "next": "state"}],
//            "defaultState": "..." (else the first)}.
// A state without a clip lasts one second for its normalized time.
class Animator : public ComponentOf<Animator> {
 public:
  static constexpr const char* kTypeName = "Animator";

  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    std::string next;
  };

  void configure(const nlohmann::json& settings) override;
  void start() override;
  void update() override;

  // Whether any state is defined (the game's "has a controller").
  bool hasController() const { return !mStates.empty(); }
  // Starts the named state from its beginning; false (with a log line) for an unknown name.
  bool play(const std::string& stateName);
  bool hasState(const std::string& stateName) const { return findState(stateName) != nullptr; }
  // Empty before any state ran.
  std::string currentStateName() const;
  // Time in the current state over its length: 0 at the start, 1 at the end, beyond 1 after it (whole
  // numbers count the loops of a looping state).
  float normalizedTime() const;
  // Advances the current state; the scene does it every frame.
  void advance(float seconds);

 private:
  const State* findState(const std::string& name) const;
  float stateLength(const State& state) const;
  void enter(int index);
  void sampleCurrent();

  std::vector<State> mStates;
  std::string mDefaultState;
  int mCurrent = -1;
  float mTime = 0.0f;
  // A state just started shows its first pose for a whole frame.
  bool mHoldFirstFrame = false;
};
