#pragma once
// A UI icon: one glyph of the icon font, chosen by name ("pause", "volume-off"), drawn centred
// in its rectangle at a share of the rectangle's shorter side, in the graphic's colour. A name
// the font lacks draws nothing (the font library reports it once).
#include <string>

#include "platform/ui/graphic.h"

namespace rubble {

struct Icon : ComponentOf<Icon, Graphic> {
  std::string name;
  /// The glyph's size as a share of the rectangle's shorter side.
  float scale = 0.8f;

  Icon() { raycastTarget = false; }
  void Populate(UiPainter& painter, const UiGeometry& geometry) override;
  /// The code point drawn last (0: none, e.g. an unknown name).
  char32_t CodePoint() const { return code; }

 private:
  std::string resolved;
  const FontLibrary* resolvedBy = nullptr;
  char32_t code = 0;
};

}  // namespace rubble
