// A button gives a little under the finger and springs back to its own size on release, also
// while the game is paused, and never stays small when its press hides it.
#include "ui_fixture.h"

#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/tween.h"

namespace rubble {
namespace {

class ButtonPunch : public test::UiFixture {
 protected:
  ButtonPunch() {
    TweenSystem::Ensure();
    Box(*canvas, "B", {0.5f, 0.5f}, {300, 100});
    b = &canvas->FindChild("B")->AddComponent<Button>();
    b->GetTransform().SetLocalScale({1.5f, 1.5f, 1});  // its own size is not 1
  }
  ~ButtonPunch() override { Time::SetScale(1); }
  float ScaleX() const { return b->GetTransform().LocalScale().x; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  Button* b = nullptr;
};

TEST_F(ButtonPunch, ShrinksWhileHeldAndSpringsBackOnRelease) {
  Time::SetScale(0);  // paused: the punch still plays
  b->OnPointerDown(PointerEventData{});
  Frames(10);
  EXPECT_NEAR(ScaleX(), 1.5f * b->pressedScale, 1e-4f);
  b->OnPointerUp(PointerEventData{});
  Frames(30);
  EXPECT_NEAR(ScaleX(), 1.5f, 1e-4f);
  // Pressing again mid-spring still returns to its own size, not to the size it had then.
  b->OnPointerDown(PointerEventData{});
  Frames(2);
  b->OnPointerUp(PointerEventData{});
  Frames(1);
  b->OnPointerDown(PointerEventData{});
  b->OnPointerUp(PointerEventData{});
  Frames(30);
  EXPECT_NEAR(ScaleX(), 1.5f, 1e-4f);
}

TEST_F(ButtonPunch, HiddenWhileHeldComesBackAtItsOwnSize) {
  b->OnPointerDown(PointerEventData{});
  Frames(3);
  b->Object().SetActive(false);
  Frames(3);
  EXPECT_NEAR(ScaleX(), 1.5f, 1e-4f);
  EXPECT_FALSE(Tweens::IsTweening(b->Object()));
  b->Object().SetActive(true);
  Frames(3);
  EXPECT_NEAR(ScaleX(), 1.5f, 1e-4f);
}

TEST_F(ButtonPunch, AnUnusableButtonDoesNotMove) {
  b->SetInteractable(false);
  b->OnPointerDown(PointerEventData{});
  Frames(5);
  EXPECT_NEAR(ScaleX(), 1.5f, 1e-4f);
}

}  // namespace
}  // namespace rubble
