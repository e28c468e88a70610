#pragma once
// A UI text: UTF-8 content drawn from the glyph atlas with a size in reference units, a
// colour, an alignment inside its rectangle and optional wrapping. Invalid UTF-8 shows as
// replacement characters. The layout is cached until something that affects it changes.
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
    FontLibrary* fonts = nullptr;
    std::u32string decoded;
    TextLayoutResult result;
  };
  Cache cache;
};

}  // namespace rubble
