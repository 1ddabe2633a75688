/*
 * Passes the game's static advert calls on to whichever bridge is installed at the moment of the
 * call. No bridge is kept here, so a replacement made through setInstance takes effect with the
 * next call. The three start functions first make sure the scene holds the script that does the
 * per-frame work, then start the SDK; without that script no keep-alive is sent and queued reports
 * are not delivered. The other functions hand arguments and answers through unchanged.
 */
#include "bridges/ads/VantorAds.h"

#include "bridges/ads/VantorAdsBridge.h"
#include "bridges/ads/VantorAdsScript.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {
// Fetched anew for each call: a reference held across setInstance would point to a destroyed
// bridge.
VantorAdsSDK::VantorAdsInterface& bridge() { return VantorAdsSDK::VantorAdsBridge::instance(); }
}  // namespace

void VantorAds::addScript() {
  // One script for the process: a second start must not double the keep-alive.
  Scene& scene = Scene::current();
  // An object of this name counts only if it also carries the script component.
  if (const GameObject* existing = scene.find("VantorAds"); existing && existing->getComponent<VantorAdsScript>())
    return;
  scene.createObject("VantorAds")->addComponent<VantorAdsScript>();
}

void VantorAds::startWaterfallMode(const std::string& appId, const std::string& secret,
                                   const std::string& clientVersion, bool initializeAdjust) {
  // The script may go in before the SDK is up, because its update() returns at once until the
  // bridge answers that it is initialised.
  addScript();
  bridge().startWaterfallMode(appId, secret, clientVersion, initializeAdjust);
}

void VantorAds::setAdapterPlacementId(const std::string& adapter, const std::string& video, const std::string& image) {
  bridge().setAdapterPlacementId(adapter, video, image);
}

void VantorAds::startRTBMode(const std::string& appId, const std::string& clientVersion, bool initializeAdjust) {
  addScript();
  bridge().startRTBMode(appId, clientVersion, initializeAdjust);
}

void VantorAds::startMixedMode(const std::string& appId, const std::string& secret, const std::string& clientVersion,
                               bool initializeAdjust) {
  addScript();
  bridge().startMixedMode(appId, secret, clientVersion, initializeAdjust);
}

void VantorAds::setDebugEnabled(bool debugEnabled, const std::string& androidId, const std::string& GAID) {
  bridge().setDebugEnabled(debugEnabled, androidId, GAID);
}

void VantorAds::reload() { bridge().reload(); }
// VantorAdsScript puts the same question to the bridge each frame; while the answer is false,
// reports stay queued.
bool VantorAds::isInitialized() { return bridge().isInitialized(); }
void VantorAds::checkAdapter() { bridge().checkAdapter(); }
std::string VantorAds::getCustomParameter1() { return bridge().getCustomParameter1(); }
std::string VantorAds::getCustomParameter2() { return bridge().getCustomParameter2(); }
std::string VantorAds::getCustomParameter3() { return bridge().getCustomParameter3(); }
std::string VantorAds::getCustomParameter4() { return bridge().getCustomParameter4(); }
bool VantorAds::checkUpdate() { return bridge().checkUpdate(); }
// VantorAdsScript asks this after delivering the queued reports, and a true answer leads to
// reload() in the same frame.
bool VantorAds::checkRestart() { return bridge().checkRestart(); }
void VantorAds::rewardedVideoRequest(const std::string& displayId) { bridge().rewardedVideoRequest(displayId); }
void VantorAds::interstitialRequest(const std::string& displayId) { bridge().interstitialRequest(displayId); }
bool VantorAds::isRewardedVideoReady() { return bridge().isRewardedVideoReady(); }
void VantorAds::rewardedVideoShow(const std::string& displayId) { bridge().rewardedVideoShow(displayId); }
bool VantorAds::isInterstitialReady() { return bridge().isInterstitialReady(); }
void VantorAds::interstitialShow(const std::string& displayId) { bridge().interstitialShow(displayId); }
void VantorAds::setAdjustAccountUid(const std::string& accoutUid) { bridge().setAdjustAccountUid(accoutUid); }
std::string VantorAds::getAdjustAttributionNetwork() { return bridge().getAdjustAttributionNetwork(); }
std::string VantorAds::getRewardedVideoReadyInfo() { return bridge().getRewardedVideoReadyInfo(); }
std::string VantorAds::getInterstitialReadyInfo() { return bridge().getInterstitialReadyInfo(); }
