// The ground attack's launcher as the player meets it on the gameplay screen: choosing the
// tank or the soldier, switching between them, leaving through the exit buttons and losing the
// attack selection while driving. Each case checks the camera swap, the bars, the controls,
// the exit buttons and the music.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/camera/camera_controller.h"
#include "game/vehicles/frame_rate_carry_on.h"
#include "game/core/sound_controller.h"
#include "platform/audio/procedural_sounds.h"
#include "platform/audio/sound_source.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "vehicle_fixture.h"

namespace rubble::test {
namespace {

// The scene is built in the constructor, so each test starts on the gameplay screen with no
// vehicle chosen. MusicClip returns the clip the music source holds at that moment: comparing it
// tells which track is set, not whether it is playing.
class GroundAttack : public VehicleTest {
 protected:
  GroundAttack() { Build(); }

  const SoundClipRef& MusicClip() const { return hud.sound->GamePlayBGM->clip; }
  const SoundClipRef& MainMusic() const { return hud.sound->mainBGM; }
  const SoundClipRef& TankMusic() const { return hud.sound->tankBGM; }
  bool ButtonSoundPlaying() const { return hud.sound->normalBtnSound->IsPlaying(); }
};

TEST_F(GroundAttack, ChoosingTheTankPlacesItAndSwapsToItsView) {
  Choose(TankandRPG::kTank);
  SceneObject* tank = Copy(TankandRPG::kTank);
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(tank->Name(), "Tank0");
  EXPECT_TRUE(tank->ActiveInHierarchy());
  // The root of the copy sits exactly on the spawn point, even after the frame that Choose runs.
  // Driving is read from its Body child instead.
  EXPECT_EQ(tank->GetTransform().Position(), spawn[0]->GetTransform().Position());
  EXPECT_FALSE(rig->ActiveInHierarchy()) << "main camera hidden";
  EXPECT_EQ(Camera::Main(), tank->FindChild("Camera")->GetComponent<Camera>()) << "the tank's own view is drawn";
  EXPECT_FALSE(Shown("Canvas/AttackBar"));
  EXPECT_FALSE(Shown(launcher->variantsBar));
  EXPECT_TRUE(Shown("TankCanvas/TankControls"));
  EXPECT_TRUE(Shown("TankCanvas/TankExit"));
  EXPECT_FALSE(Shown("TankCanvas/RpgControls"));
  EXPECT_FALSE(Shown("TankCanvas/CrossButton"));
  EXPECT_EQ(MusicClip(), TankMusic());
  // The chosen type's button is marked by the shine material; leaving sets it back to null, as the
  // next test checks.
  EXPECT_EQ(launcher->attackButtons[0]->GetComponent<Image>()->material, launcher->shineMat);
}

TEST_F(GroundAttack, TankExitBringsTheMainViewBackWithButtonSoundAndMainMusic) {
  Choose(TankandRPG::kTank);
  // Choose presses real buttons, which may have left this sound playing. Stopping it here means
  // that a playing sound later on comes from the exit button.
  hud.sound->normalBtnSound->Stop();
  ASSERT_TRUE(Screen("TankCanvas/TankExit").GetComponent<Button>()->Press());
  engine.Tick(kDt);
  EXPECT_EQ(launcher->selectedAttack, -1);
  EXPECT_FALSE(Copy(TankandRPG::kTank)->ActiveInHierarchy());
  EXPECT_TRUE(rig->ActiveInHierarchy());
  EXPECT_EQ(Camera::Main(), mainCamera);
  EXPECT_TRUE(Shown("Canvas/AttackBar"));
  EXPECT_TRUE(Shown(launcher->variantsBar));
  EXPECT_FALSE(Shown("TankCanvas/TankControls"));
  EXPECT_FALSE(Shown("TankCanvas/TankExit"));
  EXPECT_TRUE(ButtonSoundPlaying());
  EXPECT_EQ(MusicClip(), MainMusic());
  EXPECT_EQ(launcher->attackButtons[0]->GetComponent<Image>()->material, nullptr);
}

TEST_F(GroundAttack, SecondPressOfTheSameTypeLeavesWithoutTheButtonSound) {
  Choose(TankandRPG::kTank);
  hud.sound->normalBtnSound->Stop();
  // Choosing the type already in use acts as a toggle and resets the selection to -1. The method
  // is called directly, not through the button, and no frame runs before the checks, so the whole
  // way out has to happen inside the call.
  launcher->SelectAttack(TankandRPG::kTank);
  EXPECT_EQ(launcher->selectedAttack, -1);
  EXPECT_TRUE(rig->ActiveInHierarchy());
  EXPECT_TRUE(Shown("Canvas/AttackBar"));
  EXPECT_FALSE(ButtonSoundPlaying());
  EXPECT_EQ(MusicClip(), MainMusic());
}

TEST_F(GroundAttack, SoldierWhileDrivingSwapsControlsAndKeepsTankExit) {
  Choose(TankandRPG::kTank);
  // Switches without passing through -1. The tank's copy has to be hidden and the soldier's shown
  // in one go, while the main camera stays hidden throughout.
  launcher->SelectAttack(TankandRPG::kSoldier);
  engine.Tick(kDt);
  EXPECT_FALSE(Copy(TankandRPG::kTank)->ActiveInHierarchy());
  ASSERT_NE(Copy(TankandRPG::kSoldier), nullptr);
  // Copies are named after their type and its index, hence Tank0 and Soldier1.
  EXPECT_EQ(Copy(TankandRPG::kSoldier)->Name(), "Soldier1");
  EXPECT_TRUE(Copy(TankandRPG::kSoldier)->ActiveInHierarchy());
  EXPECT_FALSE(rig->ActiveInHierarchy());
  EXPECT_EQ(Camera::Main(), Copy(TankandRPG::kSoldier)->FindChild("Camera")->GetComponent<Camera>());
  EXPECT_FALSE(Shown("TankCanvas/TankControls"));
  EXPECT_TRUE(Shown("TankCanvas/RpgControls"));
  EXPECT_TRUE(Shown("TankCanvas/CrossButton"));
  EXPECT_TRUE(Shown("TankCanvas/TankExit")) << "nothing hides the tank's exit on a direct switch";
  // The two ways out said "EXIT" and "X": they read the same and do not overlap.
  EXPECT_EQ(Screen("TankCanvas/CrossButton").FindChild("Label")->GetComponent<Text>()->text,
            Screen("TankCanvas/TankExit").FindChild("Label")->GetComponent<Text>()->text);
  {
    const auto* a = Screen("TankCanvas/CrossButton").GetComponent<RectTransform>();
    const auto* b = Screen("TankCanvas/TankExit").GetComponent<RectTransform>();
    EXPECT_EQ(a->sizeDelta.x, b->sizeDelta.x);
    // With equal widths, centres at least one width apart cannot overlap sideways: two buttons 100
    // wide at x = 0 and x = 100 just touch.
    EXPECT_GE(std::fabs(a->AnchoredPosition().x - b->AnchoredPosition().x), a->sizeDelta.x);
  }

  // The cross button leaves as the tank's exit does.
  ASSERT_TRUE(Screen("TankCanvas/CrossButton").GetComponent<Button>()->Press());
  // Read straight after the press, with no frame in between, so leaving takes effect at once. It
  // also has to hide the tank's exit, which the direct switch had left on screen.
  EXPECT_FALSE(Copy(TankandRPG::kSoldier)->ActiveInHierarchy());
  EXPECT_FALSE(Shown("TankCanvas/CrossButton"));
  EXPECT_FALSE(Shown("TankCanvas/TankExit"));
  EXPECT_TRUE(rig->ActiveInHierarchy());
}

TEST_F(GroundAttack, CopiesAreMadeOnceAndReusedAcrossChoices) {
  Choose(TankandRPG::kTank);
  SceneObject* tank = Copy(TankandRPG::kTank);
  // The tank is chosen three times in all: first, after the soldier, and after leaving with -1.
  // Each time the copy made at the start must come back.
  launcher->SelectAttack(TankandRPG::kSoldier);
  launcher->SelectAttack(TankandRPG::kTank);
  launcher->SelectAttack(-1);
  Choose(TankandRPG::kTank);
  // There is one slot per type, so a size of two means that no choice appended another copy.
  EXPECT_EQ(launcher->attacks.size(), 2u);
  EXPECT_EQ(Copy(TankandRPG::kTank), tank);
  // Inactive objects are searched as well, so a second launcher that had been made and switched
  // off would be found too.
  EXPECT_EQ(engine.FindAll<TankandRPG>(Inactive::Include).size(), 1u);
  EXPECT_TRUE(tank->ActiveInHierarchy());
}

// The launcher holds the way back to the main view, so going inactive must undo a drive in
// progress: hide the copy, show the camera rig, restore the music and reset the selection.
TEST_F(GroundAttack, DisablingWhileDrivingRestoresTheMainView) {
  Choose(TankandRPG::kTank);
  // Deselecting the attack switches its launcher off.
  launcher->Object().SetActive(false);
  engine.Tick(kDt);
  EXPECT_EQ(launcher->selectedAttack, -1);
  EXPECT_FALSE(Copy(TankandRPG::kTank)->ActiveInHierarchy());
  EXPECT_TRUE(rig->ActiveInHierarchy());
  EXPECT_EQ(Camera::Main(), mainCamera);
  EXPECT_FALSE(Shown("TankCanvas/TankControls"));
  EXPECT_FALSE(Shown("TankCanvas/RpgControls"));
  EXPECT_EQ(MusicClip(), MainMusic());
}

TEST_F(GroundAttack, UnknownTypeChangesNothingWhileDriving) {
  Choose(TankandRPG::kTank);
  // 2 is one past the last type, and -7 is negative without being the -1 that means leave. Neither
  // may be taken as a request to stop driving.
  launcher->SelectAttack(2);
  launcher->SelectAttack(-7);
  EXPECT_EQ(launcher->selectedAttack, TankandRPG::kTank);
  EXPECT_TRUE(Copy(TankandRPG::kTank)->ActiveInHierarchy());
  EXPECT_FALSE(rig->ActiveInHierarchy());
  EXPECT_TRUE(Shown("TankCanvas/TankControls"));
}

TEST_F(GroundAttack, RelaunchStartsTheBodyAtTheSpawnPointAgain) {
  Choose(TankandRPG::kTank);
  Stick().vertical = 1;
  Run(1.0);
  const Vec3 driven = Body(TankandRPG::kTank).GetTransform().Position();
  // Guards the checks below: had the tank never moved, finding it at the start again would prove
  // nothing.
  ASSERT_GT(driven.z, 2) << "it drove";
  launcher->SelectAttack(-1);
  Choose(TankandRPG::kTank);
  const Vec3 again = Body(TankandRPG::kTank).GetTransform().Position();
  // The spawn point is at x = 0 and z = 0. The tolerance leaves room for the frame that Choose
  // runs after placing the body.
  EXPECT_NEAR(again.z, 0, 0.2f);
  EXPECT_NEAR(again.x, 0, 0.2f);
}

// The frame-rate readout of the free camera froze while a vehicle was driven (its camera is
// hidden then); the vehicle's camera keeps it counting and hands it back on the way out.
TEST_F(GroundAttack, FrameRateReadoutKeepsCountingWhileDriving) {
  SceneObject& label = engine.CreateObject("FpsCount", hud.canvas.Get());
  Text& text = label.AddComponent<Text>();
  rig->AddConfigured<CameraController>([&](CameraController& c) { c.fpsCount = text; });
  // Two seconds of frames let the readout settle. std::stof throws when a text does not start with
  // a number, so the label has to hold a figure by then.
  engine.RunFrames(120, kDt);
  const float before = std::stof(text.text);
  EXPECT_NEAR(before, 60, 1);
  Choose(TankandRPG::kTank);
  ASSERT_FALSE(rig->ActiveInHierarchy());
  engine.RunFrames(120, 1.0 / 30);  // the frame rate drops while driving
  EXPECT_NEAR(std::stof(text.text), 30, 1) << "the readout follows the frames while driving";
  auto* carry = Copy(TankandRPG::kTank)->FindChild("Camera")->GetComponent<FrameRateCarryOn>();
  ASSERT_NE(carry, nullptr);
  // Counts the 120 slow frames above; the frame run by Choose may add to them, hence at least and
  // not exactly.
  EXPECT_GE(carry->framesCarried, 120);
  ASSERT_TRUE(Screen("TankCanvas/TankExit").GetComponent<Button>()->Press());
  engine.RunFrames(5, kDt);
  // Sampled a few frames after leaving, once the hand-over is done. If the count still grew over
  // the next 120 frames, two counters would be feeding one label.
  const int carried = carry->framesCarried;
  engine.RunFrames(120, kDt);
  EXPECT_EQ(carry->framesCarried, carried) << "the free camera counts again itself";
  EXPECT_NEAR(std::stof(text.text), 60, 1);
}

}  // namespace
}  // namespace rubble::test
