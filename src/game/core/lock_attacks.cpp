/*
 * Runs the purchase of locked attacks, from the press on a lock to the coins spent and the unlock
 * recorded. AttackSelected remembers the attack and opens the question, AttackPurchaseClicked acts
 * on that remembered index, and Ok or CancelPurchase closes what is open. ManageCoins decides
 * whether the balance covers the price, and PlayerStore keeps the result that OnStart reads to
 * choose which locks to show.
 */
#include "game/core/lock_attacks.h"

#include "game/core/game_text.h"
#include "game/core/manage_coins.h"
#include "game/core/player_store.h"
#include "game/core/sound_controller.h"
#include "game/services/analytics.h"
#include "platform/core/log.h"

namespace rubble {
namespace {

void ButtonSound() {
  if (SoundController* s = SoundController::instance.Get()) s->PlayNormalButtonSound();
}

void SetActive(const Handle<SceneObject>& h, bool on) {
  if (SceneObject* o = h.Get()) o->SetActive(on);
}

}  // namespace

void LockAttacks::OnStart() {
  for (std::size_t n = 0; n < lockButtons.size(); ++n)
    SetActive(lockButtons[n], PlayerStore::GetAttackStatus(static_cast<int>(n)) != 1);
}

std::string LockAttacks::PurchaseQuestion(int price) { return PurchaseQuestion(price, GameText::Language()); }

std::string LockAttacks::PurchaseQuestion(int price, std::string_view language) {
  return GameText::Format("purchase.question", language, {{"price", std::to_string(price)}});
}

// Indices 0 and 1 share an event name and differ only in the value, 1 or 2. Other indices without
// a case return an empty name, which the caller takes as "send nothing".
LockAttacks::UnlockEvent LockAttacks::UnlockEventFor(int index) {
  switch (index) {
    case 0: return {"Missile_Unlocked", 1};
    case 1: return {"Missile_Unlocked", 2};
    case 2: return {"Meteoroids_Unlocked", 1};
    case 3: return {"SpaceShip_Unlocked", 1};
    case 4: return {"Helicopter_Unlocked", 1};
    case 5: return {"Lighning_Unlocked", 1};
    case 6: return {"Tank_Unlocked", 1};
    default: return {};
  }
}

void LockAttacks::AttackSelected(int no) {
  // An index without a price is refused before selectedAttack changes, so an earlier selection
  // stays as it was.
  if (no < 0 || static_cast<std::size_t>(no) >= attackPrice.size()) {
    Log::Warning("LockAttacks: no price for attack " + std::to_string(no));
    return;
  }
  selectedAttack = no;
  if (Text* t = purchaseText.Get()) t->text = PurchaseQuestion(attackPrice[static_cast<std::size_t>(no)]);
  SetActive(purchasePopUp, true);
  ButtonSound();
}

void LockAttacks::AttackPurchaseClicked() {
  ButtonSound();
  if (selectedAttack == -1) return;
  // selectedAttack is a public field and may not have come through AttackSelected, so its range is
  // checked again before it indexes the prices.
  if (selectedAttack < 0 || static_cast<std::size_t>(selectedAttack) >= attackPrice.size()) return;
  ManageCoins* coins = ManageCoins::instance.Get();
  if (!coins) {
    Log::Warning("LockAttacks: no coin counter in this scene");
    return;
  }
  // Purchase takes the coins itself when it returns true; on false the balance is untouched and
  // the attack stays locked.
  if (!coins->Purchase(attackPrice[static_cast<std::size_t>(selectedAttack)])) {
    SetActive(notEnoughCoins, true);
    return;
  }
  SetActive(congratsPopUp, true);
  // The lock list may be shorter than the price list; the attack is still recorded as bought when
  // it has no lock to hide.
  if (static_cast<std::size_t>(selectedAttack) < lockButtons.size())
    SetActive(lockButtons[static_cast<std::size_t>(selectedAttack)], false);
  PlayerStore::SetAttackStatus(selectedAttack);
  const UnlockEvent e = UnlockEventFor(selectedAttack);
  if (!e.name.empty()) Analytics::LogEvent("GamePlay", std::string(e.name), static_cast<float>(e.value));
}

void LockAttacks::CancelPurchase() {
  ButtonSound();
  SetActive(purchasePopUp, false);
}

void LockAttacks::Ok() {
  ButtonSound();
  SetActive(purchasePopUp, false);
  SetActive(congratsPopUp, false);
  SetActive(notEnoughCoins, false);
}

}  // namespace rubble
