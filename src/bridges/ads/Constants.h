#pragma once

// Adapter names for setAdapterPlacementId and the SDK's two advert kinds. The game itself uses none of them.
namespace VantorAdsSDK::Constants {
inline constexpr const char* ADAPTER_SOCIAL_ADS = "SocialAds";
inline constexpr const char* ADAPTER_APPLOVIN = "applovin";
inline constexpr const char* ADAPTER_TAPJOY = "TapJoy";
inline constexpr const char* ADAPTER_ENGINE_ADS = "EngineAds";
inline constexpr const char* ADAPTER_VUNGLE = "Vungle";
inline constexpr const char* ADAPTER_ADMOB = "AdWords";
inline constexpr const char* ADAPTER_IRONSOURCE = "ironsource";
inline constexpr const char* ADAPTER_CHARTBOOST = "Chartboost";
inline constexpr const char* AD_TYPE_INTERSTITIAL = "INTERSTITIAL";
inline constexpr const char* AD_TYPE_REWARDED_VIDEO = "REWARDED_VIDEO";
}  // namespace VantorAdsSDK::Constants
