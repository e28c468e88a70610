#pragma once
// Files the player drops onto the window (desktop builds; a platform without dropping never
// raises it). Handlers run on the main thread between frames with the file's path as the
// system gave it: a path from outside, to be treated as data only.
#include <string>

#include "platform/core/event.h"

namespace rubble {

struct FileDrop {
  static inline Event<std::string> dropped;
};

}  // namespace rubble
