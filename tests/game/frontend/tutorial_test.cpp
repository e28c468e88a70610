// First-time hints: the first-shot chain on the gameplay screen (in order, out of order, not
// back on the next start, and followed while a level is played), the environment screen's
// named hint, the prompt line and upper-casing.
#include "frontend_fixture.h"

#include "game/frontend/tutorial.h"
#include "game/touch/touchpad.h"

namespace rubble {
namespace {

using test::FrontEndTest;

// Plays the hint screens the way a user would, by pressing named buttons, tapping objects and
// dragging, then reads back which hint panels are visible and which flags the settings store
// holds. Each test opens a scene, acts, steps a few frames where the reaction needs them, and
// compares. The store keeps its flags across scene loads within a test, so opening the same scene
// again stands for the next start.
class HintsTest : public FrontEndTest {
 protected:
  void Open(const std::string& scene) {
    // Installs only while no scene is loaded, so a second Open in the same test reloads the scene
    // over the engine and store already in use.
    if (engine.Scenes().SceneCount() == 0) Install();
    engine.Scenes().Load(scene);
    engine.RunFrames(2, kDt);
  }
  std::string Showing() {
    std::string s;
    // Walks the hints in chain order and joins the visible ones with commas, so comparing with a
    // single name also proves that the other three are hidden.
    for (const char* h : {"SelectAttack", "ChooseMissile", "TapBuilding", "DragAround"})
      if (Shown(std::string("Canvas/Hints/") + h)) s += std::string(s.empty() ? "" : ",") + h;
    return s;
  }
};

TEST_F(HintsTest, ChainGoesInOrderAndDoesNotComeBack) {
  Open("GameplayTest");
  EXPECT_EQ(Showing(), "SelectAttack");
  Press("Canvas/Hints/SelectAttack/OkButton");
  EXPECT_EQ(Showing(), "ChooseMissile");
  EXPECT_EQ(store.GetInt("Tutorial0"), 1);
  // Out of order: hint 2's acknowledgement while hint 1 is expected does nothing.
  Do({{"cmd", "call"}, {"path", "Gameplay"}, {"component", "TutorialManager"}, {"op", "tutorialClicked2"}});
  EXPECT_EQ(Showing(), "ChooseMissile");
  EXPECT_EQ(store.GetInt("Tutorial2"), 0);
  Press("Canvas/Hints/ChooseMissile/OkButton");
  EXPECT_EQ(store.GetInt("Tutorial1"), 1);
  EXPECT_EQ(Showing(), "TapBuilding");
  // Tutorial2 is still 0 here, so this also shows that a chain left half way is not resumed at
  // TapBuilding.
  Open("GameplayTest");
  EXPECT_EQ(Showing(), "") << "once the first hint is acknowledged the chain stays away";
}

TEST_F(HintsTest, HintsFollowThePlayersFirstShotInTheCity) {
  Open("ToonEnv");
  EXPECT_EQ(Showing(), "SelectAttack");
  // Uses the attack button itself, not the hint's OkButton: playing on acknowledges the hint too.
  Press("Canvas/AttackBar/Attack0");
  engine.RunFrames(2, kDt);
  EXPECT_EQ(Showing(), "ChooseMissile");
  Press("Canvas/AttackBar/Attack0/Selected/Type0");
  engine.RunFrames(2, kDt);
  EXPECT_EQ(Showing(), "TapBuilding");
  const Json pieces = Do({{"cmd", "objects"}, {"tag", "Building"}});
  Json target;
  // Takes the first active piece. With none, target stays null and the assertion stops the test
  // before the tap.
  for (const Json& p : pieces["objects"])
    if (p["active"].get<bool>()) {
      target = p["path"];
      break;
    }
  ASSERT_FALSE(target.is_null());
  Do({{"cmd", "tap_object"}, {"path", target}});
  engine.RunFrames(4, kDt);
  EXPECT_EQ(Showing(), "DragAround");
  Do({{"cmd", "drag"}, {"from", {400, 400}}, {"to", {800, 450}}, {"seconds", 0.3}});
  engine.RunFrames(2, kDt);
  EXPECT_EQ(Showing(), "");
  for (int n = 0; n < 4; ++n) EXPECT_EQ(store.GetInt("Tutorial" + std::to_string(n)), 1) << n;
}

TEST_F(HintsTest, NamedHintOnTheEnvironmentScreen) {
  Open("ModeSelection");
  EXPECT_TRUE(Shown("Canvas/Hint"));
  Press("Canvas/NextButton");
  EXPECT_EQ(store.GetInt("EnvTutorial"), 1);
  EXPECT_FALSE(Shown("Canvas/Hint"));
  Open("ModeSelection");
  EXPECT_FALSE(Shown("Canvas/Hint")) << "acknowledged: hidden at start";
  ShowTutorial& t = *engine.FindFirst<ShowTutorial>();
  // Shown again by hand, because only a visible panel can reveal whether the press was ignored.
  engine.FindByPath("Canvas/Hint")->SetActive(true);
  t.TutorialClicked();
  EXPECT_TRUE(Shown("Canvas/Hint")) << "a done hint ignores presses";
}

TEST_F(HintsTest, PromptLineAndUpperCase) {
  Open("GameplayTest");
  EXPECT_FALSE(Shown("Canvas/PromptText"));
  PromptTextUI& p = *engine.FindFirst<PromptTextUI>();
  p.ShowText("Hold on");
  EXPECT_TRUE(Shown("Canvas/PromptText"));
  p.HideText();
  EXPECT_FALSE(Shown("Canvas/PromptText"));
  PromptTextUI empty;
  empty.HideText();  // without a prompt text: nothing happens
  EXPECT_EQ(TextsToUpperCase::Upper("tap a building"), "TAP A BUILDING");
  EXPECT_EQ(TextsToUpperCase::Upper("Level 5 - go!"), "LEVEL 5 - GO!");
  EXPECT_EQ(engine.FindByPath("Canvas/Hints/SelectAttack/Text")->GetComponent<Text>()->text, "SELECT AN ATTACK");
}

TEST_F(HintsTest, AShotAlsoTellsThatAMissileWasChosen) {
  Open("ToonEnv");
  Press("Canvas/AttackBar/Attack0");
  engine.RunFrames(2, kDt);
  ASSERT_EQ(Showing(), "ChooseMissile");
  // No type button is pressed, so this one event has to move the chain two steps.
  Touchpad::fire.Invoke({640, 360});  // fired with a type chosen some other way
  engine.RunFrames(2, kDt);
  EXPECT_EQ(Showing(), "DragAround") << "the shot acknowledges the choice and the tap";
}

}  // namespace
}  // namespace rubble
