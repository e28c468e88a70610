/*
 * Numbers pop-ups in the order they are enabled and closes one through its button.
 */
#include "platform/ui/modal.h"

#include "platform/core/scene_object.h"
#include "platform/ui/button.h"

namespace rubble {
namespace {

std::uint64_t nextOpening = 0;

}  // namespace

// Stamps start at 1; 0 means never enabled.
void Modal::OnEnable() { openedAt = ++nextOpening; }

bool Modal::Close() {
  Button* b = closeButton.Get();
  if (!b || !b->Object().ActiveInHierarchy()) return false;
  return b->Press();
}

}  // namespace rubble
