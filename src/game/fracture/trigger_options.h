#pragma once
// What starts a fracture or an unfreeze, and which collisions count.
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key.h"

namespace rubble {

struct Contact;

enum class TriggerType { Collision = 0, Trigger = 1, Keyboard = 2 };

struct TriggerOptions {
  TriggerType triggerType = TriggerType::Collision;
  /// A collision counts when its force (impulse magnitude / fixed step length, N) is above this.
  float minimumCollisionForce = 0;
  bool filterCollisionsByTag = false;           ///< only objects whose tag is listed may trigger
  std::vector<std::string> triggerAllowedTags;  ///< exact, case-sensitive
  Key triggerKey = Key::Unknown;                ///< for Keyboard; Unknown: none

  bool IsTagAllowed(std::string_view tag) const;
  /// The tag filter as a whole: off, or the tag is listed.
  bool Passes(std::string_view tag) const { return !filterCollisionsByTag || IsTagAllowed(tag); }
};

/// Impulse magnitude of the contact over the fixed physics step length (N).
float CollisionForce(const Contact& contact);

}  // namespace rubble
