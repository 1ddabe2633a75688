/*
 * Shows the desktop provider's current advert and moves its clock forward. create puts an object
 * carrying the layer into the current scene, and start hides the screen, connects the buttons and
 * registers the "advert" command. Each update waits for the provider's reports, advances the
 * advert by the frame time and then redraws from the provider's state. The advert itself lives in
 * the provider; button presses go back to it as skip or close.
 */
#include "bridges/ads/desktop/DesktopAdvertLayer.h"

#include <cmath>
#include <string>
#include <vector>

#include "bridges/ads/desktop/VantorAdsDesktop.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ScriptDriver.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace VantorAdsSDK {
namespace {
constexpr float kPictureWidth = 860.0f;
constexpr float kPi = 3.14159265f;

// The layer that the "advert" command acts on, null while there is none.
DesktopAdvertLayer* gLayer = nullptr;

void setActive(GameObject* root, const char* path, bool active) {
  if (GameObject* node = root->find(path)) node->setActive(active);
}

void setText(GameObject* root, const char* path, const std::string& text) {
  const GameObject* node = root->find(path);
  if (Text* label = node ? node->getComponent<Text>() : nullptr) label->setText(text);
}

void moveTo(GameObject* root, const std::string& path, float x, float y) {
  const GameObject* node = root->find(path);
  if (RectTransform* rect = node ? node->getComponent<RectTransform>() : nullptr) rect->setAnchoredPosition({x, y});
}

// Rounds up, so 0.8 s left still shows 1. The small subtraction absorbs float error: 5.00001 s
// left would otherwise round up to 6 instead of 5.
std::string secondsLeft(const VantorAdsDesktop::Advert& advert) {
  return std::to_string(static_cast<int>(std::ceil(advert.duration - advert.elapsed - 1e-4f)));
}
}  // namespace

// Without the template a bare object still carries the layer, so the provider keeps being advanced
// although nothing is drawn; the result is then false. The layer gets the provider's address, so
// the provider has to outlive it.
bool DesktopAdvertLayer::create(VantorAdsDesktop& provider) {
  Scene& scene = Scene::current();
  const Template prototype = Resources::loadTemplate(kTemplate);
  if (!prototype) Log::warning("VantorAdsDesktop: no advert template ", kTemplate, "; adverts cannot be shown");
  GameObject* root = prototype ? scene.instantiate(*prototype) : scene.createObject("VantorAdsDesktop");
  root->addComponent<DesktopAdvertLayer>(&provider);
  return prototype != nullptr;
}

void DesktopAdvertLayer::start() {
  gLayer = this;
  mScreen = gameObject()->find("Screen");
  if (mScreen) {
    mScreen->setActive(false);
    for (const char* name : {"Skip", "Close"}) {
      const GameObject* node = mScreen->find(name);
      Button* button = node ? node->getComponent<Button>() : nullptr;
      if (!button) continue;
      // The name is a character pointer, so it is turned into a string to compare the text rather
      // than the address.
      if (std::string(name) == "Skip")
        button->addListener([this] { mProvider->skip(); });
      else
        button->addListener([this] { mProvider->close(); });
    }
  }
  ScriptDriver& driver = ScriptDriver::instance();
  // The command goes through gLayer instead of capturing this, so it can still be called after the
  // layer is destroyed and then answers that there is none.
  driver.addCommand("advert", [](const std::vector<std::string>& args) -> std::string {
    if (args.size() != 1 || (args[0] != "skip" && args[0] != "close")) return "usage: advert skip|close";
    if (!gLayer) return "advert: no advert layer";
    return gLayer->press(args[0] == "skip" ? "Skip" : "Close");
  });
}

void DesktopAdvertLayer::onDestroy() {
  // If a newer layer has already started, destroying the older one must not clear the newer one's
  // pointer.
  if (gLayer == this) gLayer = nullptr;
}

// A tap on the button where it is drawn, as the player would make it.
std::string DesktopAdvertLayer::press(const char* name) {
  const GameObject* node = mScreen ? mScreen->find(name) : nullptr;
  // A button that is hidden, such as Skip before the advert can be skipped, cannot be pressed by
  // command either; the attempt is logged and the answer is empty.
  if (!node || !node->activeInHierarchy()) {
    Log::write("advert: no ", name, " button on screen");
    return {};
  }
  // For an object named Adverts, "advert skip" runs "press Adverts/Screen/Skip".
  return ScriptDriver::instance().execute(std::string("press ") + gameObject()->name() + "/Screen/" + name);
}

void DesktopAdvertLayer::update() {
  if (!mProvider) return;
  // What the provider reported last frame is in the queue by the next one, however busy the machine: runs
  // at a fixed frame time stay the same from one run to the next.
  mProvider->waitForReports();
  // Advancing comes before show, so the countdown and buttons reflect this frame's time.
  mProvider->advance(Time::deltaTime());
  show();
}

void DesktopAdvertLayer::show() {
  if (!mScreen) return;
  const auto& advert = mProvider->advert();
  // Set on every frame, so the screen appears and disappears with the provider's advert without
  // any separate signal.
  mScreen->setActive(advert.has_value());
  if (!advert) return;
  const bool rewarded = advert->kind == VantorAdsDesktop::Kind::RewardedVideo;
  setActive(mScreen, "Skip", advert->canSkip());
  setActive(mScreen, "Close", advert->ended());
  // The ended case is tested first, so the closing message replaces the countdown for both kinds
  // of advert.
  if (advert->ended())
    setText(mScreen, "Card/Countdown", rewarded ? "Reward earned! Close the advert to collect it" : "Thanks for watching");
  else if (rewarded)
    setText(mScreen, "Card/Countdown", "Reward in " + secondsLeft(*advert) + " s");
  else
    setText(mScreen, "Card/Countdown", "Advert ends in " + secondsLeft(*advert) + " s");
  const GameObject* fill = mScreen->find("Card/Progress/Fill");
  // The bar fills with the share already played: 6 s of a 15 s advert gives 0.4.
  if (Image* bar = fill ? fill->getComponent<Image>() : nullptr) bar->setFillAmount(advert->elapsed / advert->duration);
  animatePicture(advert->elapsed);
}

// The advertised game in motion: an airship crossing the sky over hopping coins.
void DesktopAdvertLayer::animatePicture(float elapsed) {
  // The fraction of a crossing that repeats every 3 s: at 4.5 s it is 0.5.
  const float crossing = std::fmod(elapsed / 3.0f, 1.0f);
  // x runs from -516 to 516, beyond half the picture's width of 430 on both sides, so the jump
  // back to the start happens past the edges if x is measured from the centre. Meanwhile y swings
  // between 36 and 84.
  moveTo(mScreen, "Card/Picture/Ship", -kPictureWidth * 0.6f + crossing * kPictureWidth * 1.2f,
         60.0f + 24.0f * std::sin(elapsed * 2.0f * kPi * 0.7f));
  for (int coin = 0; coin < 3; ++coin) {
    // The absolute sine repeats with each whole step of phase, giving 2.2 hops a second, and 0.33
    // sets each coin about a third of a hop ahead of the one before.
    const float phase = elapsed * 2.2f + static_cast<float>(coin) * 0.33f;
    const float hop = std::abs(std::sin(phase * kPi));
    // The coins stand at x -220, 0 and 220 and hop between y -190 and -70.
    moveTo(mScreen, "Card/Picture/Coin" + std::to_string(coin + 1), -220.0f + 220.0f * static_cast<float>(coin),
           -190.0f + 120.0f * hop);
  }
}
}  // namespace VantorAdsSDK
