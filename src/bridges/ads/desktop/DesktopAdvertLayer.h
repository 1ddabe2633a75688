#pragma once
#include <string>

#include "engine/Component.h"

class GameObject;

namespace VantorAdsSDK {
class VantorAdsDesktop;

// The desktop provider's full-window advert: a canvas above every other, shown while an advert plays. It
// drives the provider's clock every frame and shows its advert: a moving picture, the time left, the skip
// button once skipping is allowed and the close button at the end. The script driver presses the two
// buttons with `advert skip` and `advert close`.
class DesktopAdvertLayer : public ComponentOf<DesktopAdvertLayer> {
 public:
  static constexpr const char* kTypeName = "DesktopAdvertLayer";
  static constexpr const char* kTemplate = "Prefabs/Ads/DesktopAdvert";

  explicit DesktopAdvertLayer(VantorAdsDesktop* provider = nullptr) : mProvider(provider) {}

  // Puts the layer into the scene; false when its template is missing (nothing can be shown then, but the
  // provider's clock still runs).
  static bool create(VantorAdsDesktop& provider);

  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void show();
  void animatePicture(float elapsed);
  std::string press(const char* button);

  VantorAdsDesktop* mProvider;
  GameObject* mScreen = nullptr;
};
}  // namespace VantorAdsSDK
