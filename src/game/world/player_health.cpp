/*
 * Filters contacts by tag and counts each matching one as a hit.
 */
#include "game/world/player_health.h"

#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/ui/animator.h"

namespace rubble {

void PlayerHealth::OnContactBegin(const Contact& contact) {
  if (contact.collider && contact.collider->CompareTag("EWeapon")) Hit();
}

void PlayerHealth::Hit() {
  // Health is tested before the subtraction: at 100 with Damage 10, ten hits bring it to 0 and the
  // eleventh fires "Death".
  if (Health <= 0) {
    isDead = true;
    if (Animator* a = animator.Get()) a->SetTrigger("Death");
  } else {
    Health -= Damage;
  }
}

}  // namespace rubble
