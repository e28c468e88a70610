#pragma once
// A UI text: UTF-8 content drawn from the glyph atlas with a size in reference units, a
// colour, an alignment inside its rectangle and optional wrapping. Invalid UTF-8 shows as
// replacement characters. A text that would overflow its rectangle is drawn smaller, down to a
// readable minimum (then it overflows, which the layout reports). The layout is cached until
// something that affects it changes.
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_layout.h"

namespace rubble {

struct Text : ComponentOf<Text, Graphic> {
  std::string text;
  float fontSize = 32;  ///< reference units
  TextAlign alignment = TextAlign::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;
  /// Smaller, down to minPixelSize, rather than past the rectangle's edges.
  bool shrinkToFit = true;
  /// The smallest size a shrinking text is drawn at, pixels on screen.
  float minPixelSize = kMinReadablePixels;

  static constexpr float kMinReadablePixels = 12;

  Text() { raycastTarget = false; }
  void Populate(UiPainter& painter, const UiGeometry& geometry) override;
  /// Layout for the last drawn geometry (tests).
  const TextLayoutResult& Layout() const { return cache.result; }

 private:
  struct Cache {
    std::string text;
    float fontSize = -1, pixelScale = -1, lineSpacing = -1;
    UiRect rect;
    TextAlign alignment = TextAlign::UpperLeft;
    bool wrap = true;
    bool shrinkToFit = true;
    float minPixelSize = 0;
    FontLibrary* fonts = nullptr;
    std::u32string decoded;
    TextLayoutResult result;
  };
  Cache cache;
};

}  // namespace rubble
