// Loading screens: the fixed wait and the full bar at the hand-over, the two pictures online
// and offline, an unknown target, and a second screen shown while one loads.
#include "frontend_fixture.h"

#include "game/frontend/loading_screen.h"
#include "game/frontend/ui_kit.h"
#include "platform/input/device.h"
#include "platform/services/ad_frequency_cap.h"
#include "platform/ui/image.h"

namespace rubble {
namespace {

using test::FrontEndTest;

// Records, after every frame's routines, the bar of the screen it watches.
struct BarWatch : ComponentOf<BarWatch> {
  // Static, so the last recorded fill can still be read after the scene and this component have
  // been replaced. The tests expect fills from 0 to 1, so -1 means no frame was recorded.
  static inline float lastFill = -1;
  Handle<Image> bar;
  void OnLateFrame() override {
    // Once the handle no longer yields an image, the previous value stays.
    if (Image* b = bar.Get()) lastFill = b->FillAmount();
  }
};

class LoadingTest : public FrontEndTest {
 protected:
  LoadingTest() {
    BarWatch::lastFill = -1;
    engine.AddSystem(std::make_unique<ServicesSystem>(ServicesConfig{}));
    UiSystem::Ensure();
    RegisterGameTypes();
    engine.Scenes().Register("MainMenu", [](Engine& e) { e.CreateObject("Menu"); });
    // The builder reads target and showAd when the scene is built, so a test must set them before
    // it calls Enter().
    engine.Scenes().Register("From", [this](Engine& e) {
      ui_kit::Kit kit(e);
      SceneObject& canvas = kit.Canvas("Canvas", 0);
      screen = kit.Loading("Screen", canvas, target, showAd);
      // Its target differs from the first screen's, so the name of the scene reached tells which
      // of the two screens led there.
      second = kit.Loading("Second", canvas, "MainMenu", false);
      e.CreateObject("Watch").AddConfigured<BarWatch>([&](BarWatch& w) { w.bar = screen->barToFill; });
    });
    engine.Scenes().Register("To", [](Engine& e) { e.CreateObject("Arrived"); });
  }
  void Enter() {
    engine.Scenes().Load("From");
    engine.Tick(kDt);
  }

  std::string target = "To";
  bool showAd = false;
  Handle<LoadingScreen> screen, second;
};

TEST_F(LoadingTest, ReplacesTheSceneAtFourSecondsWithTheBarFull) {
  Enter();
  screen->Object().SetActive(true);
  double shownAt = Time::Now();
  int frames = 0;
  // The frame limit ends the loop if the scene never changes, so the assertion below fails instead
  // of the test hanging.
  while (Scene() == "From" && frames < 600) {
    engine.Tick(kDt);
    ++frames;
  }
  ASSERT_EQ(Scene(), "To");
  const double elapsed = Time::Now() - shownAt;
  // The change is only noticed on whole frames, hence a tolerance of one and a half of them.
  EXPECT_NEAR(elapsed, 4.0, 1.5 * kDt);
  EXPECT_FLOAT_EQ(BarWatch::lastFill, 1.0f) << "the bar was full in the frame of the hand-over";
}

TEST_F(LoadingTest, WaitsTheFullTimeEvenWhenTheSceneLoadedAtOnce) {
  Enter();
  screen->Object().SetActive(true);
  engine.RunSeconds(3.9, kDt);
  EXPECT_EQ(Scene(), "From");
  ASSERT_TRUE(screen->loadingOperation);
  EXPECT_FLOAT_EQ(screen->loadingOperation->progress, 0.9f) << "loaded, held back";
  // 3.9 of 4 seconds is a fill of 0.975, so the bar follows the wait and not the load progress,
  // which stands at 0.9.
  EXPECT_NEAR(BarWatch::lastFill, 3.9f / 4.0f, 0.01f);
}

// The ad picture promises an ad: not offline, and not while the frequency cap holds ads back
// (the request is still made at the end, and finds none ready).
TEST_F(LoadingTest, PictureFollowsTheAdTheNetworkAndTheFrequencyCap) {
  struct Case {
    bool showAd;
    bool online;
    bool capped;
    bool adPicture;
  };
  for (const Case c : {Case{true, true, false, true}, Case{true, false, false, false}, Case{false, true, false, false},
                       Case{false, false, false, false}, Case{true, true, true, false}}) {
    SCOPED_TRACE(std::to_string(c.showAd) + std::to_string(c.online) + std::to_string(c.capped));
    // The cap is static state, so each case clears it before the capped one records a closed ad.
    AdFrequencyCap::Reset();
    if (c.capped) AdFrequencyCap::RecordClosed(AdFormat::Interstitial);
    showAd = c.showAd;
    Device::SetReachable(c.online);
    Enter();
    screen->Object().SetActive(true);
    engine.Tick(kDt);
    EXPECT_EQ(screen->loadingAd->ActiveSelf(), c.adPicture);
    EXPECT_EQ(screen->loading->ActiveSelf(), !c.adPicture);
    // In the capped case this stays true although the plain picture is shown: the cap changes the
    // picture, not the request.
    EXPECT_EQ(screen->showAd, c.showAd && c.online) << "offline, no ad is attempted";
  }
}

TEST_F(LoadingTest, AnUnknownTargetLeadsBackToTheMenu) {
  target = "NoSuchScene";
  Enter();
  screen->Object().SetActive(true);
  engine.RunSeconds(4.2, kDt);
  EXPECT_EQ(Scene(), "MainMenu");
  bool logged = false;
  for (const auto& l : Log::Lines()) logged |= l.level == LogLevel::Error && l.text.find("NoSuchScene") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(LoadingTest, ASecondScreenWhileLoadingChangesNothing) {
  Enter();
  screen->Object().SetActive(true);
  engine.RunSeconds(1, kDt);
  second->Object().SetActive(true);  // a second press leads elsewhere
  // 1 + 3.2 seconds takes the first screen past its four seconds, while the second has been up for
  // only 3.2.
  engine.RunSeconds(3.2, kDt);
  EXPECT_EQ(Scene(), "To");
}

TEST_F(FrontEndTest, BootPictureFollowsTheNetwork) {
  for (const bool online : {true, false}) {
    SCOPED_TRACE(online);
    Device::SetReachable(online);
    // Only the first pass finds no scenes and installs them; the second loads the same boot scene
    // again with the network off.
    if (engine.Scenes().SceneCount() == 0) Install();
    engine.Scenes().Load(0);
    engine.RunFrames(2, kDt);
    ASSERT_EQ(Scene(), "Boot");
    EXPECT_EQ(engine.FindByPath("Canvas/LoadingAd")->ActiveSelf(), online);
    EXPECT_EQ(engine.FindByPath("Canvas/Loading")->ActiveSelf(), !online);
  }
}

}  // namespace
}  // namespace rubble
