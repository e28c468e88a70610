#pragma once
// The UI's textures (glyph atlas pages, pictures) as RGBA8 bitmaps on the CPU, mirrored into the
// draw sink: created there when first needed and updated where they changed.
#include <cstdint>
#include <vector>

#include "platform/ui/draw_list.h"

namespace rubble {

class UiTextureStore {
 public:
  /// New texture (id >= 1); rgba may be null for a transparent one.
  UiTextureId Create(int width, int height, const std::uint8_t* rgba);
  bool Valid(UiTextureId id) const { return id >= 1 && id <= entries.size(); }
  int Width(UiTextureId id) const { return entries[id - 1].width; }
  int Height(UiTextureId id) const { return entries[id - 1].height; }
  std::uint8_t* Pixels(UiTextureId id) { return entries[id - 1].pixels.data(); }
  const std::uint8_t* Pixels(UiTextureId id) const { return entries[id - 1].pixels.data(); }
  /// A texture that already lives in the sink under sinkId (e.g. a camera's render texture):
  /// drawn like any other, never uploaded, no pixels on the CPU.
  UiTextureId AddExternal(UiTextureId sinkId, int width, int height);
  bool IsExternal(UiTextureId id) const { return Valid(id) && entries[id - 1].external; }
  /// A region changed and must reach the sink again.
  void MarkDirty(UiTextureId id, int x, int y, int w, int h);
  /// Creates and updates textures in the sink.
  void Sync(UiDrawSink& sink);
  /// The sink's id for a store id (0 stays 0: white).
  UiTextureId SinkId(UiTextureId id) const { return Valid(id) ? entries[id - 1].sinkId : 0; }
  /// Forget the sink's ids (a new sink gets every texture again; external ones keep theirs).
  void ResetSink();
  std::size_t Count() const { return entries.size(); }

 private:
  struct Entry {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    UiTextureId sinkId = 0;
    bool dirty = false;
    bool external = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // dirty box
  };
  std::vector<Entry> entries;
  std::vector<std::uint8_t> scratch;
};

}  // namespace rubble
