#include "engine/JsonDocument.h"

#include <cmath>
#include <limits>
#include <vector>

using nlohmann::json;

namespace {
// "~" and "/" inside a key are escaped as the pointer syntax asks.
std::string escapedKey(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

// Where the parser is: one frame per open object or array.
class PointerTracker {
 public:
  bool onEvent(json::parse_event_t event, const json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        elementBegins();
        mFrames.push_back({event == json::parse_event_t::array_start, {}, 0});
        break;
      case json::parse_event_t::key:
        mFrames.back().key = parsed.get<std::string>();
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        mFrames.pop_back();
        valueEnds();
        break;
      case json::parse_event_t::value:
        elementBegins();
        valueEnds();
        break;
    }
    return true;
  }

  // The value being read when the parser stopped.
  std::string pointer() const {
    std::string out;
    for (size_t i = 0; i < mFrames.size(); ++i) {
      const Frame& frame = mFrames[i];
      const bool innermost = i + 1 == mFrames.size();
      if (frame.array) {
        // Inner frames have begun their element already; the innermost has not.
        out += "/" + std::to_string(innermost ? frame.elements : frame.elements - 1);
      } else if (!frame.key.empty() || !innermost) {
        out += "/" + escapedKey(frame.key);
      }
    }
    return out;
  }

 private:
  struct Frame {
    bool array;
    std::string key;
    size_t elements;
  };
  void elementBegins() {
    if (!mFrames.empty() && mFrames.back().array) ++mFrames.back().elements;
  }
  // A member's value is complete: what follows belongs to the next key.
  void valueEnds() {
    if (!mFrames.empty() && !mFrames.back().array) mFrames.back().key.clear();
  }
  std::vector<Frame> mFrames;
};
}  // namespace

namespace JsonDocument {
std::optional<json> parse(std::string_view text, Error& error) {
  // Following the parser's place costs a third of the reading, so only a document that fails is read again
  // to say where.
  try {
    return json::parse(text);
  } catch (const json::exception&) {
  }
  PointerTracker tracker;
  try {
    return json::parse(text, [&tracker](int, json::parse_event_t event, json& parsed) {
      return tracker.onEvent(event, parsed);
    });
  } catch (const json::exception& failure) {
    error = {tracker.pointer(), failure.what()};
    return std::nullopt;
  }
}

std::optional<std::string> firstNumberBeyondFloat(const json& document) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  // A first look without pointers: building one for every value was a tenth of a start's work.
  std::vector<const json*> unseen{&document};
  bool beyond = false;
  while (!unseen.empty() && !beyond) {
    const json* node = unseen.back();
    unseen.pop_back();
    beyond = node->is_number_float() && !(std::fabs(node->get<double>()) <= kLargest);
    if (node->is_structured())
      for (const json& child : *node) unseen.push_back(&child);
  }
  if (!beyond) return std::nullopt;
  // Depth-first without recursion: a deeply nested document must not exhaust the stack.
  std::vector<std::pair<const json*, std::string>> pending{{&document, ""}};
  while (!pending.empty()) {
    auto [node, pointer] = std::move(pending.back());
    pending.pop_back();
    if (node->is_number_float() && !(std::fabs(node->get<double>()) <= kLargest)) return pointer;
    if (node->is_object()) {
      for (auto it = node->begin(); it != node->end(); ++it) pending.emplace_back(&*it, pointer + "/" + escapedKey(it.key()));
    } else if (node->is_array()) {
      for (size_t i = node->size(); i-- > 0;) pending.emplace_back(&(*node)[i], pointer + "/" + std::to_string(i));
    }
  }
  return std::nullopt;
}
}  // namespace JsonDocument
