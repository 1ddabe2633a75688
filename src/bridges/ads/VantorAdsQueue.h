#pragma once
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace VantorAdsSDK {
// Carries the SDK's reports from the thread they arrive on to the main loop. Enqueuing is safe from any
// thread; update() runs on the main loop and hands each report to the facade's delegate, oldest first. The
// lock guards the queue only: no delegate runs while it is held.
class VantorAdsQueue {
 public:
  using Argument = std::variant<std::string, bool>;
  struct QueueItem {
    std::string type;  // "onRewarded", "onClosed" or "onSdkInitialized"
    std::optional<std::vector<Argument>> args;
  };

  static VantorAdsQueue& getInstance();

  void enqueueOnRewarded(const std::string& displayId, const std::string& adapter, const std::string& type,
                         const std::string& placementId);
  void enqueueOnClosed(const std::string& displayId, const std::string& adapter, const std::string& type,
                       const std::string& placementId, bool isFixUnexpectedShutdown);
  void enqueueOnSdkInitialized();
  // Delivers every report queued so far, in arrival order (main loop only).
  void update();
  size_t size() const;
  // Drops every waiting report; tests use it between cases.
  void clear();

 private:
  VantorAdsQueue() = default;
  void enqueue(QueueItem item);
  static void deliver(const QueueItem& item);

  static inline std::mutex mLocker;
  static inline VantorAdsQueue* mInstance = nullptr;

  mutable std::mutex mQueueLock;
  std::deque<QueueItem> mQueue;
};
}  // namespace VantorAdsSDK
