/*
 * Hands out the slots behind weak handles and translates slots while a tree is copied. A new item
 * takes either the reserved slot or one from the table, and releasing it makes its old handles
 * read empty.
 */
#include "platform/core/handle.h"

#include <algorithm>

namespace rubble::detail {

const std::vector<std::pair<std::uint32_t, std::uint32_t>>* HandleRemap::active = nullptr;

std::uint32_t AdoptSlot::next = 0;

std::uint32_t AdoptSlot::Take(Tracked* item) {
  // Cleared before binding, so one reservation serves exactly one item.
  if (next != 0) {
    const std::uint32_t s = next;
    next = 0;
    SlotTable::Get().Bind(s, item);
    return s;
  }
  return SlotTable::Get().Acquire(item);
}

SlotTable& SlotTable::Get() {
  static SlotTable table;
  return table;
}

std::uint32_t SlotTable::Acquire(Tracked* item) {
  if (!freeSlots.empty()) {
    const std::uint32_t s = freeSlots.back();
    freeSlots.pop_back();
    slots[s].item = item;
    return s;
  }
  slots.push_back(Slot{item, 1});
  return static_cast<std::uint32_t>(slots.size() - 1);
}

void SlotTable::Release(std::uint32_t slot) {
  Slot& s = slots[slot];
  s.item = nullptr;
  // Old handles keep the previous generation, so they stay empty even after the slot is reused.
  ++s.generation;
  freeSlots.push_back(slot);
}

std::uint32_t HandleRemap::Map(std::uint32_t slot) {
  // The table is sorted by source slot.
  const auto& table = *active;
  auto it = std::lower_bound(table.begin(), table.end(), slot,
                             [](const auto& entry, std::uint32_t s) { return entry.first < s; });
  // An unlisted slot maps to itself, which leaves that handle unchanged.
  return it != table.end() && it->first == slot ? it->second : slot;
}

}  // namespace rubble::detail
