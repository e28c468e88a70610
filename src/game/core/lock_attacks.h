#pragma once
// The lock buttons over attacks not yet bought, the purchase pop-up and the bookkeeping of
// bought attacks.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace rubble {

struct LockAttacks : ComponentOf<LockAttacks> {
  std::vector<Handle<SceneObject>> lockButtons;  ///< per attack index: the lock over its button
  std::vector<int> attackPrice;                  ///< per attack index: price in coins
  Handle<SceneObject> purchasePopUp;
  Handle<Text> purchaseText;
  Handle<SceneObject> congratsPopUp;
  Handle<SceneObject> notEnoughCoins;
  /// Attack whose pop-up is open; -1 for none. Kept after a purchase.
  int selectedAttack = -1;

  void OnStart() override;

  /// Press on lock button no: opens the purchase pop-up for attack no.
  void AttackSelected(int no);
  /// The pop-up's buy button.
  void AttackPurchaseClicked();
  void CancelPurchase();
  /// Closes the pop-ups.
  void Ok();

  /// The pop-up's question for a price, in the language the game speaks (or the one given).
  static std::string PurchaseQuestion(int price);
  static std::string PurchaseQuestion(int price, std::string_view language);
  /// Design event name and value sent when attack index is bought; empty name: no event.
  struct UnlockEvent {
    std::string_view name;
    int value = 0;
  };
  static UnlockEvent UnlockEventFor(int index);
};

}  // namespace rubble
