#pragma once
// The UI's textures (glyph atlas pages, pictures) as RGBA8 bitmaps on the CPU, mirrored into the
// draw sink: created there when first needed and updated where they changed. Pictures (what
// scenes make for their images) can be released; glyph pages live as long as the store.
#include <cstdint>
#include <vector>

#include "platform/ui/draw_list.h"

namespace rubble {

/// Whether a texture may be swept away once no image shows it.
enum class UiTextureUse { Kept, Picture };

class UiTextureStore {
 public:
  /// New texture (id >= 1); rgba may be null for a transparent one. Ids of released textures
  /// are handed out again.
  UiTextureId Create(int width, int height, const std::uint8_t* rgba, UiTextureUse use = UiTextureUse::Kept);
  bool Valid(UiTextureId id) const { return id >= 1 && id <= entries.size() && entries[id - 1].live; }
  int Width(UiTextureId id) const { return entries[id - 1].width; }
  int Height(UiTextureId id) const { return entries[id - 1].height; }
  std::uint8_t* Pixels(UiTextureId id) { return entries[id - 1].pixels.data(); }
  const std::uint8_t* Pixels(UiTextureId id) const { return entries[id - 1].pixels.data(); }
  /// A texture that already lives in the sink under sinkId (e.g. a camera's render texture):
  /// drawn like any other, never uploaded, no pixels on the CPU.
  /// Such an entry is a picture: a sweep forgets it, and the sink's texture stays its owner's.
  UiTextureId AddExternal(UiTextureId sinkId, int width, int height);
  bool IsExternal(UiTextureId id) const { return Valid(id) && entries[id - 1].external; }
  /// A region changed and must reach the sink again.
  void MarkDirty(UiTextureId id, int x, int y, int w, int h);
  /// Frees a texture's pixels and, at the next Sync, the sink's copy; its id may come back.
  void Release(UiTextureId id);
  /// Releases every picture whose id is not in `used` (glyph pages are kept); returns how many.
  std::size_t ReleasePicturesExcept(const std::vector<UiTextureId>& used);
  /// Destroys released textures in the sink, then creates and updates textures there.
  void Sync(UiDrawSink& sink);
  /// The sink's id for a store id (0 stays 0: white).
  UiTextureId SinkId(UiTextureId id) const { return Valid(id) ? entries[id - 1].sinkId : 0; }
  /// Forget the sink's ids (a new sink gets every texture again; external ones keep theirs).
  void ResetSink();
  /// Live textures.
  std::size_t Count() const { return entries.size() - freeIds.size(); }
  /// Bytes of pixels held on the CPU by live textures.
  std::size_t Bytes() const;

 private:
  struct Entry {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    UiTextureId sinkId = 0;
    bool live = true;
    bool dirty = false;
    bool external = false;
    UiTextureUse use = UiTextureUse::Kept;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // dirty box
  };
  UiTextureId Place(Entry e);

  std::vector<Entry> entries;
  std::vector<UiTextureId> freeIds;
  std::vector<UiTextureId> sinkDoomed;  // sink textures of released entries, destroyed at Sync
  std::vector<std::uint8_t> scratch;
};

}  // namespace rubble
