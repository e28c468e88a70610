#pragma once
// A hit counter: each collision with a collider tagged "EWeapon" takes Damage off Health; a hit
// that finds Health at 0 or below marks the character dead and fires the animator's "Death".
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

class Animator;

struct PlayerHealth : ComponentOf<PlayerHealth> {
  int Health = 100;
  int Damage = 10;
  Handle<Animator> animator;
  bool isDead = false;

  void OnContactBegin(const Contact& contact) override;
  /// One hit by a weapon.
  void Hit();
};

}  // namespace rubble
