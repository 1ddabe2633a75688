/*
 * Stores SDK reports as a type name with optional arguments and replays them to the delegates of
 * VantorAds. Any thread appends under mQueueLock; update() takes one item at a time under that
 * lock and delivers it after releasing it, so a delegate may itself enqueue or clear without a
 * deadlock. The enqueue functions and deliver() must agree on the type names and on the position
 * of each argument.
 */
#include "bridges/ads/VantorAdsQueue.h"

#include "bridges/ads/VantorAds.h"
#include "engine/Log.h"

namespace VantorAdsSDK {
namespace {
// Throws std::bad_variant_access if the argument holds a bool, so it suits only the text
// positions.
const std::string& text(const VantorAdsQueue::Argument& argument) { return std::get<std::string>(argument); }
}  // namespace

VantorAdsQueue& VantorAdsQueue::getInstance() {
  std::lock_guard lock(mLocker);
  // Made on first use under mLocker, so two threads arriving together get the same queue.
  if (!mInstance) mInstance = new VantorAdsQueue();
  return *mInstance;
}

void VantorAdsQueue::enqueueOnRewarded(const std::string& displayId, const std::string& adapter,
                                       const std::string& type, const std::string& placementId) {
  enqueue({"onRewarded", std::vector<Argument>{displayId, adapter, type, placementId}});
}

void VantorAdsQueue::enqueueOnClosed(const std::string& displayId, const std::string& adapter,
                                     const std::string& type, const std::string& placementId,
                                     bool isFixUnexpectedShutdown) {
  enqueue({"onClosed", std::vector<Argument>{displayId, adapter, type, placementId, isFixUnexpectedShutdown}});
}

// This report carries no arguments, so deliver() must not dereference args for it.
void VantorAdsQueue::enqueueOnSdkInitialized() { enqueue({"onSdkInitialized", std::nullopt}); }

void VantorAdsQueue::enqueue(QueueItem item) {
  std::lock_guard lock(mQueueLock);
  mQueue.push_back(std::move(item));
}

size_t VantorAdsQueue::size() const {
  std::lock_guard lock(mQueueLock);
  return mQueue.size();
}

void VantorAdsQueue::clear() {
  std::lock_guard lock(mQueueLock);
  mQueue.clear();
}

void VantorAdsQueue::update() {
  // Runs until the queue is empty, so a report that a delegate enqueues is delivered in the same
  // call.
  for (;;) {
    QueueItem item;
    size_t queued = 0;
    {
      std::lock_guard lock(mQueueLock);
      if (mQueue.empty()) return;
      // Counted before the removal: three waiting reports log 3, 2, 1.
      queued = mQueue.size();
      item = std::move(mQueue.front());
      mQueue.pop_front();
    }
    Log::write("VantorAdsSDK Queue:", queued);
    deliver(item);
  }
}

void VantorAdsQueue::deliver(const QueueItem& item) {
  // A copy, so a delegate that replaces itself while running stays alive until it returns.
  if (item.type == "onRewarded") {
    const VantorAdsOnRewarded delegate = VantorAds::onRewarded;
    const std::vector<Argument>& args = *item.args;
    // With no delegate set the report is lost, as it has already left the queue.
    if (delegate) delegate(text(args[0]), text(args[1]), text(args[2]), text(args[3]));
  } else if (item.type == "onClosed") {
    const VantorAdsOnClosed delegate = VantorAds::onClosed;
    const std::vector<Argument>& args = *item.args;
    if (delegate) delegate(text(args[0]), text(args[1]), text(args[2]), text(args[3]), std::get<bool>(args[4]));
  } else if (item.type == "onSdkInitialized") {
    const VantorAdsOnSdkInitialized delegate = VantorAds::onSdkInitialized;
    if (delegate) delegate();
  }
}
}  // namespace VantorAdsSDK
