#pragma once
// The gameplay scene's buttons. Only the class-wide cursor switch exists so far; the level
// session turns it on at the start of a level and off when the level is won.
#include "platform/core/component.h"

namespace rubble {

struct GamePlayBtns : ComponentOf<GamePlayBtns> {
  /// Whether the weapon cursor shows over the city; outlives scenes.
  static inline bool showWeaponCursor = false;
};

}  // namespace rubble
