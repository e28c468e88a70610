/*
 * Keeps textures in memory and passes them to a draw sink on demand. Create only stores pixels;
 * the first Sync uploads the whole bitmap and records the sink's id. After that MarkDirty gathers
 * changes for the next Sync, and ResetSink clears the ids so that everything but external entries
 * is uploaded anew.
 */
#include "platform/ui/texture_store.h"

#include <algorithm>
#include <cstring>

namespace rubble {

UiTextureId UiTextureStore::Create(int width, int height, const std::uint8_t* rgba) {
  Entry e;
  e.width = std::max(1, width);
  e.height = std::max(1, height);
  e.pixels.assign(static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4, 0);
  if (rgba) std::memcpy(e.pixels.data(), rgba, e.pixels.size());
  entries.push_back(std::move(e));
  // The id is the index plus one, which leaves 0 free; entries are never removed, so ids stay
  // valid.
  return static_cast<UiTextureId>(entries.size());
}

UiTextureId UiTextureStore::AddExternal(UiTextureId sinkId, int width, int height) {
  Entry e;
  e.width = std::max(1, width);
  e.height = std::max(1, height);
  e.sinkId = sinkId;
  e.external = true;
  entries.push_back(std::move(e));
  return static_cast<UiTextureId>(entries.size());
}

void UiTextureStore::MarkDirty(UiTextureId id, int x, int y, int w, int h) {
  if (!Valid(id)) return;
  Entry& e = entries[id - 1];
  if (e.external) return;
  if (e.sinkId == 0) return;  // the whole texture goes to the sink when it is created
  const int x1 = std::min(e.width, x + w), y1 = std::min(e.height, y + h);
  x = std::max(0, x);
  y = std::max(0, y);
  // Empty or fully outside regions stop here, so Sync never gets a box without area.
  if (x1 <= x || y1 <= y) return;
  if (!e.dirty) {
    e.dirty = true;
    e.x0 = x;
    e.y0 = y;
    e.x1 = x1;
    e.y1 = y1;
  } else {
    // One box covers all changes: marking x 0..10 and then 90..100 uploads 0..100.
    e.x0 = std::min(e.x0, x);
    e.y0 = std::min(e.y0, y);
    e.x1 = std::max(e.x1, x1);
    e.y1 = std::max(e.y1, y1);
  }
}

void UiTextureStore::Sync(UiDrawSink& sink) {
  for (Entry& e : entries) {
    if (e.external) continue;
    if (e.sinkId == 0) {
      e.sinkId = sink.CreateTexture(e.width, e.height, e.pixels.data());
      e.dirty = false;
      continue;
    }
    if (!e.dirty) continue;
    const int w = e.x1 - e.x0, h = e.y1 - e.y0;
    // The sink takes no row stride, so the box's rows are packed tightly first.
    scratch.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int row = 0; row < h; ++row)
      std::memcpy(&scratch[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) * 4],
                  &e.pixels[(static_cast<std::size_t>(e.y0 + row) * static_cast<std::size_t>(e.width) +
                             static_cast<std::size_t>(e.x0)) * 4],
                  static_cast<std::size_t>(w) * 4);
    sink.UpdateTexture(e.sinkId, e.x0, e.y0, w, h, scratch.data());
    e.dirty = false;
  }
}

void UiTextureStore::ResetSink() {
  for (Entry& e : entries) {
    if (e.external) continue;
    e.sinkId = 0;
    e.dirty = false;
  }
}

}  // namespace rubble
