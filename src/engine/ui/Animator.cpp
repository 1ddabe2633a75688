/*
 * Turns a list of states from settings into timed clip playback on the animator's object. Starting
 * or playing a state goes through enter(), which rewinds the clock and poses the object. Each
 * later update() passes the frame time to advance(), which scales it by the state's speed, samples
 * the clip, and may hand over to the next state. States are addressed by their index in mStates,
 * with -1 meaning that none is current.
 */
#include "engine/ui/Animator.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/UiSettings.h"

void Animator::configure(const nlohmann::json& settings) {
  const auto states = settings.find("states");
  if (states != settings.end()) {
    if (!states->is_array()) {
      Log::write(kTypeName, ": \"states\" is not a list; the animator has no states");
    } else {
      for (const auto& entry : *states) {
        if (!entry.is_object() || !entry.contains("name") || !entry.at("name").is_string()) {
          Log::write(kTypeName, ": a state without a name is ignored");
          continue;
        }
        State state;
        state.name = entry.at("name").get<std::string>();
        if (entry.contains("clip")) state.clip = AnimationClip::fromJson(state.name, entry.at("clip"), kTypeName);
        state.speed = UiSettings::number(entry, "speed", 1.0f, kTypeName);
        state.next = UiSettings::text(entry, "next", "", kTypeName);
        mStates.push_back(std::move(state));
      }
    }
  }
  mDefaultState =
      UiSettings::text(settings, "defaultState", mStates.empty() ? std::string() : mStates.front().name, kTypeName);
}

void Animator::start() {
  // A state chosen by play() before start() is kept; the default does not override it.
  if (mCurrent >= 0 || mStates.empty()) return;
  for (size_t i = 0; i < mStates.size(); ++i)
    if (mStates[i].name == mDefaultState) return enter(static_cast<int>(i));
  enter(0);
}

void Animator::update() {
  // enter() has already sampled time zero, so the first update afterwards consumes the flag and
  // lets that pose stand for a whole frame.
  if (mHoldFirstFrame) {
    mHoldFirstFrame = false;
    return;
  }
  advance(Time::deltaTime());
}

const Animator::State* Animator::findState(const std::string& name) const {
  for (const State& state : mStates)
    if (state.name == name) return &state;
  return nullptr;
}

bool Animator::play(const std::string& stateName) {
  for (size_t i = 0; i < mStates.size(); ++i)
    if (mStates[i].name == stateName) {
      enter(static_cast<int>(i));
      return true;
    }
  Log::write("Animator: no state \"", stateName, "\" on ", gameObject() ? gameObject()->name() : std::string("?"));
  return false;
}

std::string Animator::currentStateName() const { return mCurrent >= 0 ? mStates[mCurrent].name : std::string(); }

float Animator::stateLength(const State& state) const {
  // Never returns zero, so normalizedTime() can divide by it: a missing clip or one of zero length
  // counts as one second.
  return state.clip && state.clip->length() > 0.0f ? state.clip->length() : 1.0f;
}

float Animator::normalizedTime() const {
  if (mCurrent < 0) return 0.0f;
  return mTime / stateLength(mStates[mCurrent]);
}

void Animator::enter(int index) {
  mCurrent = index;
  mTime = 0.0f;
  mHoldFirstFrame = true;
  // A disabled animator only remembers the state; it poses nothing until it runs again.
  if (isActiveAndEnabled() || !gameObject() || !gameObject()->scene()) sampleCurrent();
}

void Animator::advance(float seconds) {
  if (mCurrent < 0) return;
  const State& state = mStates[mCurrent];
  mTime += seconds * state.speed;
  const bool loops = state.clip && state.clip->loop();
  // With a clip of 2 seconds at speed 2, mTime reaches 2 after one real second and the hand-over
  // happens then. A looping clip never gets here, even if it names a next state.
  if (!loops && !state.next.empty() && mTime >= stateLength(state)) {
    sampleCurrent();  // the last pose, before the next state takes over
    if (const State* next = findState(state.next)) {
      // findState() points into mStates, whose elements are contiguous, so the pointer difference
      // is the index.
      const int nextIndex = static_cast<int>(next - mStates.data());
      enter(nextIndex);
      // enter() has set the hold, but this update has already shown the new state's first pose;
      // clearing it lets the next update move on. An unknown next state falls through, and the
      // current one keeps running.
      mHoldFirstFrame = false;
      return;
    }
  }
  sampleCurrent();
}

void Animator::sampleCurrent() {
  if (mCurrent < 0 || !gameObject()) return;
  if (const auto& clip = mStates[mCurrent].clip) clip->sample(*gameObject(), mTime);
}
