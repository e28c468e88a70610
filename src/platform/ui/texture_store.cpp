/*
 * Keeps textures in an array of slots, where a store id is the slot's index plus one and 0 means
 * no texture. Creating, marking and releasing touch only this side; Sync later carries them out in
 * the sink. A sinkId of 0 on a texture the store owns means it is not uploaded yet, which is how
 * ResetSink gets everything sent again.
 */
#include "platform/ui/texture_store.h"

#include <algorithm>
#include <cstring>

namespace rubble {

UiTextureId UiTextureStore::Place(Entry e) {
  if (!freeIds.empty()) {
    const UiTextureId id = freeIds.back();
    freeIds.pop_back();
    entries[id - 1] = std::move(e);
    return id;
  }
  entries.push_back(std::move(e));
  return static_cast<UiTextureId>(entries.size());
}

// Sizes below 1 are raised to 1, and rgba must cover the raised size: 0 by 5 reads 20 bytes.
UiTextureId UiTextureStore::Create(int width, int height, const std::uint8_t* rgba, UiTextureUse use) {
  Entry e;
  e.width = std::max(1, width);
  e.height = std::max(1, height);
  e.use = use;
  e.pixels.assign(static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4, 0);
  if (rgba) std::memcpy(e.pixels.data(), rgba, e.pixels.size());
  return Place(std::move(e));
}

UiTextureId UiTextureStore::AddExternal(UiTextureId sinkId, int width, int height) {
  Entry e;
  e.width = std::max(1, width);
  e.height = std::max(1, height);
  e.sinkId = sinkId;
  e.external = true;
  e.use = UiTextureUse::Picture;
  return Place(std::move(e));
}

// The Valid test makes a second release do nothing; otherwise the id would be free twice and two
// textures would share one slot.
void UiTextureStore::Release(UiTextureId id) {
  if (!Valid(id)) return;
  Entry& e = entries[id - 1];
  if (!e.external && e.sinkId != 0) sinkDoomed.push_back(e.sinkId);
  e = Entry{};
  // A fresh Entry counts as live, so the flag has to be cleared after the reset.
  e.live = false;
  freeIds.push_back(id);
}

std::size_t UiTextureStore::ReleasePicturesExcept(const std::vector<UiTextureId>& used) {
  // Indexed by id rather than slot, hence the extra element. Repeated or stale ids in used do no
  // harm.
  std::vector<bool> keep(entries.size() + 1, false);
  for (UiTextureId id : used)
    if (Valid(id)) keep[id] = true;
  std::size_t released = 0;
  for (UiTextureId id = 1; id <= entries.size(); ++id) {
    const Entry& e = entries[id - 1];
    if (!e.live || e.use != UiTextureUse::Picture || keep[id]) continue;
    Release(id);
    ++released;
  }
  return released;
}

std::size_t UiTextureStore::Bytes() const {
  std::size_t bytes = 0;
  for (const Entry& e : entries) bytes += e.pixels.size();
  return bytes;
}

// Marks are merged into one enclosing box: 10 by 10 regions at (0, 0) and (50, 50) upload as 60 by
// 60.
void UiTextureStore::MarkDirty(UiTextureId id, int x, int y, int w, int h) {
  if (!Valid(id)) return;
  Entry& e = entries[id - 1];
  if (e.external) return;
  if (e.sinkId == 0) return;  // the whole texture goes to the sink when it is created
  // The far edges are taken before x and y are clamped: x = -3 with w = 10 must end at 7, not 10.
  const int x1 = std::min(e.width, x + w), y1 = std::min(e.height, y + h);
  x = std::max(0, x);
  y = std::max(0, y);
  if (x1 <= x || y1 <= y) return;
  if (!e.dirty) {
    e.dirty = true;
    e.x0 = x;
    e.y0 = y;
    e.x1 = x1;
    e.y1 = y1;
  } else {
    e.x0 = std::min(e.x0, x);
    e.y0 = std::min(e.y0, y);
    e.x1 = std::max(e.x1, x1);
    e.y1 = std::max(e.y1, y1);
  }
}

void UiTextureStore::Sync(UiDrawSink& sink) {
  for (UiTextureId doomed : sinkDoomed) sink.DestroyTexture(doomed);
  sinkDoomed.clear();
  for (Entry& e : entries) {
    if (!e.live || e.external) continue;
    if (e.sinkId == 0) {
      e.sinkId = sink.CreateTexture(e.width, e.height, e.pixels.data());
      e.dirty = false;
      continue;
    }
    if (!e.dirty) continue;
    // The box is a part of wider rows, so it is copied row by row into a tightly packed buffer for
    // the sink.
    const int w = e.x1 - e.x0, h = e.y1 - e.y0;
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
  sinkDoomed.clear();  // a new sink never had them
  for (Entry& e : entries) {
    if (e.external) continue;
    e.sinkId = 0;
    e.dirty = false;
  }
}

}  // namespace rubble
