#pragma once
// A modal pop-up: while its object is shown it is lifted above the rest of its canvas (pop-ups
// opened later above those opened earlier), what lies below it takes no pointer events and is
// drawn dimmed, and the back key presses its close button.
//
// Only the pop-up and what is drawn after it (later pop-ups, canvases with a higher sortOrder)
// stay live: a tap anywhere else lands on the pop-up and does nothing, and it never reaches the
// world behind the screen.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/color.h"

namespace rubble {

struct Button;

struct Modal : ComponentOf<Modal> {
  /// The button the back key presses while this is the topmost pop-up (the handler its close
  /// button runs). Empty: the pop-up must be answered and the back key does nothing here.
  Handle<Button> closeButton;
  /// Drawn over the whole screen under the pop-up; transparent when the pop-up brings its own.
  Color dim{0, 0, 0, 0.6f};

  /// When the pop-up was last shown; later ones lie above earlier ones.
  std::uint64_t OpenedAt() const { return openedAt; }
  void OnEnable() override;

  /// Presses the close button when it is shown and usable; returns whether it ran.
  bool Close();

 private:
  std::uint64_t openedAt = 0;
};

}  // namespace rubble
