#pragma once
#include <functional>
#include <string>

// What the advert SDK reports back to the game, delivered on the main loop.
using VantorAdsOnRewarded = std::function<void(const std::string& displayId, const std::string& adapter,
                                               const std::string& type, const std::string& placementId)>;
using VantorAdsOnClosed =
    std::function<void(const std::string& displayId, const std::string& adapter, const std::string& type,
                       const std::string& placementId, bool isFixUnexpectedShutdown)>;
using VantorAdsOnSdkInitialized = std::function<void()>;
