#include "game/scenes/gameplay/first_shot_hints.h"

#include <string>

#include "game/core/attack_type.h"
#include "game/core/timer.h"
#include "game/frontend/tutorial.h"
#include "game/frontend/ui_kit.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "game/touch/touchpad.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

using ui_kit::Kit;

// These values are compared with the manager's count and passed to tutorialClicked, and the
// layouts table and its OK operations follow the same order, so all of them must change together.
enum Hint { kSelectAttack = 0, kChooseMissile = 1, kTapBuilding = 2, kDragAround = 3 };

// Acknowledges each hint when the player does what it asks.
struct FirstShotHints : ComponentOf<FirstShotHints> {
  Handle<TutorialManager> manager;
  std::vector<Handle<SceneObject>> attackControls;
  std::uint64_t fireToken = 0;
  // Latched by the fire callback and read in OnFrame; steps that must not count an earlier shot
  // clear it.
  bool fired = false;

  void OnStart() override {
    // The callback captures a handle instead of this, so a shot reported after the component is
    // gone finds null and does nothing.
    const Handle<FirstShotHints> self(this);
    fireToken = Touchpad::fire.Add([self](Vec2) {
      if (FirstShotHints* h = self.Get()) h->fired = true;
    });
  }
  void OnDestroy() override {
    if (fireToken) Touchpad::fire.Remove(fireToken);
  }
  void OnFrame() override {
    TutorialManager* m = manager.Get();
    if (!m) return;
    switch (m->count) {
      case kSelectAttack:
        fired = false;  // a tap on the city before any attack fires nothing
        if (AttackType::selectedAttackType >= 0) m->tutorialClicked(kSelectAttack);
        break;
      case kChooseMissile:
        if (TypeChosen()) {
          m->tutorialClicked(kChooseMissile);
          fired = false;  // the building tap still has to come
        } else if (fired) {
          // The flag stays set on this path, so the same shot also completes kTapBuilding once the
          // count reaches it.
          m->tutorialClicked(kChooseMissile);  // a shot tells that a missile was chosen, however
        }
        break;
      case kTapBuilding:
        if (fired) m->tutorialClicked(kTapBuilding);
        break;
      case kDragAround:
        if (Touchpad::isBeingDrag) m->tutorialClicked(kDragAround);
        break;
      default:
        break;
    }
  }
  // A type button of the selected attack was pressed; an attack without types needs no choice.
  bool TypeChosen() const {
    const int a = AttackType::selectedAttackType;
    if (a < 0 || a >= static_cast<int>(attackControls.size())) return false;
    const SceneObject* controls = attackControls[static_cast<std::size_t>(a)].Get();
    if (!controls) return true;
    bool any = false;
    // Inactive buttons are searched too, so a press still counts when its button is hidden by now.
    // If there are no buttons at all, the step passes.
    for (const Button* b : controls->GetComponentsInChildren<Button>(Inactive::Include)) {
      any = true;
      if (b->PressCount() > 0) return true;
    }
    return !any;
  }
};

}  // namespace

void AddFirstShotHints(Engine& engine, GameplayHud& hud) {
  SceneObject* canvas = hud.canvas.Get();
  SceneObject* session = hud.session.Get();
  if (!canvas || !session) return;
  Kit kit(engine);
  SceneObject& root = kit.Stretched("Hints", *canvas);
  root.SetSiblingIndex(1);  // over the city, under every panel
  struct HintLayout {
    const char* name;
    const char* text;
    Vec2 anchor, offset;
    float width;
  };
  // The left hints stay clear of the screen's centre, where the level's OK button shows.
  const HintLayout layouts[] = {
      {"SelectAttack", "select an attack", {0, 1}, {60, -210}, 560},
      {"ChooseMissile", "choose a missile", {0, 1}, {260, -300}, 560},
      {"TapBuilding", "tap a building to fire", {0.5f, 0.3f}, {0, 0}, 760},
      {"DragAround", "drag to look around", {0.5f, 0.3f}, {0, 0}, 760},
  };
  std::vector<Handle<SceneObject>> hints;
  std::vector<Handle<Text>> texts;
  for (int i = 0; i < 4; ++i) {
    const HintLayout& s = layouts[i];
    SceneObject& h = kit.Element(s.name, root, s.anchor, {s.width, 96}, s.offset);
    kit.Fill(h, Color{1.0f, 0.85f, 0.25f, 0.95f}).raycastTarget = false;  // taps go through to what it points at
    Text& t = kit.Label(kit.Element("Text", h, {0, 0.5f}, {s.width - 150, 90}, {20, 0}), s.text, 40, TextAlign::MiddleLeft);
    t.color = Color{0.12f, 0.1f, 0.05f, 1};
    kit.ButtonAt("OkButton", h, {1, 0.5f}, {110, 76}, {-10, 0}, "OK", *session, "TutorialManager",
                 "tutorialClicked" + std::to_string(i));
    h.SetActive(false);
    hints.emplace_back(h);
    texts.emplace_back(t);
  }
  // The hints before the first shot hold the countdown: learning to fire is not the level's time.
  if (Timer* timer = hud.timer.Get())
    for (int i = kSelectAttack; i <= kTapBuilding; ++i) timer->holdWhileShown.push_back(hints[static_cast<std::size_t>(i)]);
  TextsToUpperCase& upper = root.AddConfigured<TextsToUpperCase>([&](TextsToUpperCase& u) { u.texts = texts; });
  upper.ConvertToUpperCase();

  TutorialManager& manager = session->AddConfigured<TutorialManager>([&](TutorialManager& m) { m.tutorialButtons = hints; });
  session->AddConfigured<FirstShotHints>([&](FirstShotHints& f) {
    f.manager = manager;
    f.attackControls = hud.attackControls;
  });

  Text& prompt = kit.Label(kit.Element("PromptText", *canvas, {0.5f, 0.22f}, {1400, 80}), "", 52);
  prompt.Object().SetSiblingIndex(1);
  session->AddConfigured<PromptTextUI>([&](PromptTextUI& p) { p.promptText = prompt; });
}

void RegisterFirstShotHintTypes() {
  Reflection::Register<FirstShotHints>("FirstShotHints").Field("fired", &FirstShotHints::fired);
}

}  // namespace rubble
