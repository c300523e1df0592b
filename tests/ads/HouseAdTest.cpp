// The local house ad on screen: drawn over everything, input held back from the game, a click on
// the picture, and the close button that works only after its five seconds.
#include <gtest/gtest.h>

#include <memory>

#include "Scripts/AdvertisingAndBonuses/HouseAdPresenter.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/services/HouseAdView.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/EventSystem.h"

using namespace hurtle;

namespace {

// These tests show the local house ad in a small offscreen scene and judge it by pixels, taps and
// listener calls. The fixture installs an ad service, builds a scene with input, renderer and
// event system, and loads one interstitial, so a test can begin with Show. Frame passes time to
// the services and then to the scene, and both the countdown and the listener calls depend on it.
constexpr int kW = 640, kH = 360;

class HouseAd : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = SettingsStore::OpenInMemory();
    SettingsStore::SetCurrent(store_.get());
    ServiceSet set;
    set.ads = std::make_unique<LocalAdService>(LocalAdService::Settings{{"Interstitial_Android"}, 0.1});
    Services::Install(std::move(set));
    std::string error;
    target_ = OffscreenTarget::Create(kW, kH, error);
    ASSERT_TRUE(target_) << error;
    scene_ = std::make_unique<Scene>();
    auto input = std::make_unique<Input>();
    // The scene takes ownership of the input just below. This plain pointer is kept for injecting
    // events and is valid until TearDown destroys the scene.
    input_ = input.get();
    input_->SetScreenSize(kW, kH);
    scene_->AddService(std::move(input));
    scene_->AddService(std::make_unique<Renderer>(*target_));
    events_ = EventSystem::Install(*scene_);
    scene_->CreateObject("Ads")->AddComponent<HouseAdPresenter>();

    AdListener l;
    // Both handlers capture the fixture. TearDown uninstalls the services while the fixture still
    // exists, so no call can reach a destroyed one.
    l.onShowClick = [this](const std::string&) { ++clicks; };
    l.onShowComplete = [this](const std::string&, AdCompletion c) { ended.push_back(c); };
    listener_ = Services::Ads().AddListener(std::move(l));
    Services::Ads().Initialize("hurtle-android", true, listener_);
    Frame();
    Services::Ads().Load("Interstitial_Android", listener_);
    Frame(0.2);
  }
  // The scene goes first, because its components use the installed services. The store itself
  // lives on until the fixture is destroyed; here it just stops being the current one.
  void TearDown() override {
    scene_.reset();
    Services::Uninstall();
    SettingsStore::SetCurrent(nullptr);
  }
  void Frame(double seconds = 1.0 / 60) {
    Services::Pump(seconds);
    scene_->RunFrame(seconds);
  }
  void Show() {
    Services::Ads().Show("Interstitial_Android", listener_);
    Frame();
  }
  // A tap at (x, y) in pixels from the top-left corner.
  void Tap(float x, float y) {
    // Injected positions count y from the bottom edge, while Tap counts from the top: y = 20
    // becomes 360 - 20 = 340.
    const Vec2 at{x, static_cast<float>(kH) - y};
    // Press and release fall into separate frames, so the scene sees the button go down and then
    // up.
    input_->InjectMouseButton(true, at);
    Frame();
    input_->InjectMouseButton(false, at);
    Frame();
  }
  void TapClose() {
    // The presenter is asked for the place of its own button, so the test follows along if the
    // layout changes.
    const auto box = HouseAdPresenter::CloseButton(kW, kH);
    Tap(box.x + box.size / 2, box.y + box.size / 2);
  }
  // The sample is centred across the width but lies 20 pixels from the edge in height, at (320,
  // 340), where the ad's plain background is expected instead of its picture.
  Rgba Centre() const { return Rgba::Of(target_->PixelAt(kW / 2, kH - 20)); }
  bool Showing() const { return Services::Ads().houseAd()->showing(); }

  int clicks = 0;
  std::vector<AdCompletion> ended;
  Input* input_ = nullptr;
  EventSystem* events_ = nullptr;

 private:
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<OffscreenTarget> target_;
  std::unique_ptr<Scene> scene_;
  AdListenerId listener_ = 0;
};

TEST_F(HouseAd, CoversTheScreenAndClosesOnlyAfterItsFiveSeconds) {
  EXPECT_FALSE(events_->inputBlocked());
  const Rgba before = Centre();
  Show();
  ASSERT_TRUE(Showing());
  EXPECT_TRUE(events_->inputBlocked()) << "the game gets no taps while the ad shows";
  const Rgba covered = Centre();
  EXPECT_EQ(covered.r, 16);
  EXPECT_EQ(covered.g, 24);
  EXPECT_EQ(covered.b, 40);
  EXPECT_FALSE(before.r == covered.r && before.g == covered.g && before.b == covered.b);

  TapClose();
  EXPECT_TRUE(Showing()) << "the close button only counts down at first";
  Tap(kW / 2.f, kH / 2.f);
  // A count of exactly one also shows that the early tap on the close button was not taken for a
  // click on the picture.
  EXPECT_EQ(clicks, 1);

  // 50 frames of 0.1 seconds make the five seconds. The few short frames spent on showing and
  // tapping come on top, so the sum is not balanced exactly on the limit.
  for (int i = 0; i < 50; ++i) Frame(0.1);
  TapClose();
  EXPECT_FALSE(Showing());
  // One more frame delivers the end of the ad to the listener and redraws the scene without it.
  Frame();
  EXPECT_EQ(ended, std::vector<AdCompletion>{AdCompletion::Completed});
  EXPECT_FALSE(events_->inputBlocked());
  EXPECT_EQ(Centre().b, before.b) << "nothing of the ad is drawn any more";
}

TEST_F(HouseAd, EscapeEndsItAtOnceAsASkippedView) {
  Show();
  // The key works at once, with no five-second wait, but the view then ends as Skipped and not as
  // Completed.
  input_->InjectKey(Input::ScancodeFromName("Escape"), true);
  Frame();
  input_->InjectKey(Input::ScancodeFromName("Escape"), false);
  Frame();
  EXPECT_FALSE(Showing());
  EXPECT_EQ(ended, std::vector<AdCompletion>{AdCompletion::Skipped});
  EXPECT_FALSE(events_->inputBlocked());
}

}  // namespace
