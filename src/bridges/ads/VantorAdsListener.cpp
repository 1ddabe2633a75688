/*
 * Logs each SDK report under the form's name and puts it in the shared queue, so the game's
 * delegates run later on the main loop and not on the SDK's thread. The methods only read mForm
 * and leave the locking of the queue to VantorAdsQueue.
 */
#include "bridges/ads/VantorAdsListener.h"

#include "bridges/ads/VantorAdsQueue.h"
#include "engine/Log.h"

namespace VantorAdsSDK {
void VantorAdsListener::onRewarded(const std::string& displayId, const std::string& adapter, const std::string& type,
                                   const std::string& placementId) const {
  // Logged on arrival, so the line appears even while the report still waits for delivery.
  Log::write("VantorAdsSDK ", mForm, " onRewarded:", displayId, ",", adapter, ",", type, ",", placementId);
  VantorAdsQueue::getInstance().enqueueOnRewarded(displayId, adapter, type, placementId);
}

void VantorAdsListener::onClosed(const std::string& displayId, const std::string& adapter, const std::string& type,
                                 const std::string& placementId, bool isFixUnexpectedShutdown) const {
  Log::write("VantorAdsSDK ", mForm, " onClosed:", displayId, ",", adapter, ",", type, ",", placementId,
             " isFixUnexpectedShutdown:", Log::boolText(isFixUnexpectedShutdown));
  VantorAdsQueue::getInstance().enqueueOnClosed(displayId, adapter, type, placementId, isFixUnexpectedShutdown);
}

void VantorAdsListener::onSdkInitialized() const {
  Log::write("VantorAdsSDK ", mForm, " onSdkInitialized");
  VantorAdsQueue::getInstance().enqueueOnSdkInitialized();
}
}  // namespace VantorAdsSDK
