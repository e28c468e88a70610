/*
 * Answers a touchpad tap with a hint naming the types to pick when the selected attack's launcher
 * has none chosen yet. The tap handler, subscribed only while the component is enabled, builds the
 * text from the launcher's state and the labels of its visible type buttons, then shows the box
 * and sets an expiry time. The frame hook builds the text again to learn whether a hint is still
 * due, and hides the box when it comes back empty or the time runs out.
 */
#include "game/scenes/city/type_choice_hint.h"

#include <string>

#include "game/attacks/aircraft_launcher.h"
#include "game/attacks/dragon_attack.h"
#include "game/attacks/missile_launcher.h"
#include "game/attacks/natural_attacks.h"
#include "game/attacks/space_ship_launcher.h"
#include "game/core/attack_type.h"
#include "game/core/game_text.h"
#include "game/touch/touchpad.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

struct TypeChoice {
  bool offersTypes = false;
  bool chosen = false;
  const std::vector<Handle<SceneObject>>* buttons = nullptr;
};

// The member pointer lets one body serve launchers whose selection fields have different names.
// When the component is absent, out stays untouched, so the caller can go on to the next launcher
// type.
template <class L>
bool Read(const SceneObject& o, int L::*selected, TypeChoice& out) {
  const L* l = o.GetComponent<L>();
  if (!l) return false;
  out.offersTypes = true;
  out.chosen = l->*selected != -1;
  out.buttons = &l->attackButtons;
  return true;
}

// The launchers that fire only once one of their types is chosen.
TypeChoice ChoiceOf(const SceneObject& launcher) {
  TypeChoice c;
  // The chain stops at the first component found, so the order decides if an object carries two of
  // them. With none, offersTypes stays false and buttons null.
  Read(launcher, &MissileLauncher::SelectedMissile, c) || Read(launcher, &AircraftLauncher::selectedAirCraft, c) ||
      Read(launcher, &SpaceShipLauncher::selectedSpaceShip, c) || Read(launcher, &NaturalAttacks::selectedAttack, c) ||
      Read(launcher, &DragonAttack::selectedAirCraft, c);
  return c;
}

std::string LabelOf(const SceneObject& o) {
  if (const SceneObject* label = o.FindChild("Label"))
    if (const Text* t = label->GetComponent<Text>()) return t->text;
  if (const Text* t = o.GetComponentInChildren<Text>(Inactive::Include)) return t->text;
  return {};
}

}  // namespace

void TypeChoiceHint::OnEnable() { Touchpad::fire.Add(this, &TypeChoiceHint::OnTap); }
void TypeChoiceHint::OnDisable() { Touchpad::fire.Remove(this, &TypeChoiceHint::OnTap); }

// An empty string means no hint is due; both the tap handler and the frame hook rely on that.
std::string TypeChoiceHint::HintForSelection() const {
  const int a = AttackType::selectedAttackType;
  const AttackType* at = selector.Get();
  if (!at || a < 0 || a >= static_cast<int>(at->attackLaunchers.size())) return {};
  const SceneObject* launcher = at->attackLaunchers[static_cast<std::size_t>(a)].Get();
  if (!launcher || !launcher->ActiveInHierarchy()) return {};
  const TypeChoice c = ChoiceOf(*launcher);
  if (!c.offersTypes || c.chosen) return {};
  // The types on offer are the type buttons on screen now (one launcher may serve several
  // attacks, each showing its own types).
  std::string types;
  const std::string separator = GameText::Get("hint.or");
  // Read sets buttons together with offersTypes, so the pointer is never null past the return
  // above.
  for (const Handle<SceneObject>& b : *c.buttons) {
    const SceneObject* button = b.Get();
    if (!button || !button->ActiveInHierarchy()) continue;
    const std::string name = LabelOf(*button);
    if (name.empty()) continue;
    if (!types.empty()) types += separator;
    types += name;
  }
  std::string attack;
  if (a < static_cast<int>(attackButtons.size()))
    if (const SceneObject* b = attackButtons[static_cast<std::size_t>(a)].Get()) attack = LabelOf(*b);
  return GameText::Format("hint.chooseType", {{"attack", attack}, {"types", types}});
}

void TypeChoiceHint::OnTap(Vec2) {
  const std::string hint = HintForSelection();
  if (hint.empty()) return;
  Text* t = hintText.Get();
  if (!t) return;
  t->text = hint;
  if (SceneObject* box = hintBox.Get()) box->SetActive(true);
  shownUntil = Time::RealTime() + showSeconds;
}

void TypeChoiceHint::OnFrame() {
  // A negative shownUntil marks that no hint is up, which spares idle frames from building the
  // text.
  if (shownUntil < 0) return;
  // Gone when its time is up, or as soon as a type is chosen.
  if (Time::RealTime() >= shownUntil || HintForSelection().empty()) {
    shownUntil = -1;
    if (SceneObject* box = hintBox.Get()) box->SetActive(false);
  }
}

}  // namespace rubble
