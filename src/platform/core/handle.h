#pragma once
// Weak references between scene objects and components. Every tracked item owns a slot in a
// process-wide table; a handle is {slot, generation} and reads as empty once the item is gone,
// so pooled or destroyed objects never dangle.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace rubble {

class Tracked;

namespace detail {

struct Slot {
  Tracked* item = nullptr;
  std::uint32_t generation = 1;
};

class SlotTable {
 public:
  static SlotTable& Get();
  std::uint32_t Acquire(Tracked* item);
  void Release(std::uint32_t slot);
  void Bind(std::uint32_t slot, Tracked* item) { slots[slot].item = item; }
  Tracked* Lookup(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= slots.size()) return nullptr;
    const Slot& s = slots[slot];
    return s.generation == generation ? s.item : nullptr;
  }
  std::uint32_t Generation(std::uint32_t slot) const { return slots[slot].generation; }

 private:
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used: it is the empty handle
  std::vector<std::uint32_t> freeSlots;
};

// Both statics below are plain (not thread-local): the engine runs on one thread.
// A slot reserved ahead of construction: the next Tracked built takes it. Template copies use
// this so that every copy's slot is known before any component field is copied.
struct AdoptSlot {
  static std::uint32_t next;
  static std::uint32_t Take(Tracked* item);
};

// Set while a template tree is copied: handles copied then are remapped to the copy's
// counterpart when they point into the template tree.
struct HandleRemap {
  static const std::vector<std::pair<std::uint32_t, std::uint32_t>>* active;
  static std::uint32_t Map(std::uint32_t slot);
};

}  // namespace detail

/// Base of everything a handle can point to (scene objects and components).
class Tracked {
 public:
  Tracked() : slot(detail::AdoptSlot::Take(this)) {}
  Tracked(const Tracked&) : Tracked() {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() { detail::SlotTable::Get().Release(slot); }

  std::uint32_t Slot() const { return slot; }
  std::uint32_t Generation() const { return detail::SlotTable::Get().Generation(slot); }

 private:
  std::uint32_t slot;
};

/// Weak handle to a tracked item of type T.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* item) {  // NOLINT: a handle is made from a pointer implicitly on purpose
    if (item) {
      slot = item->Slot();
      generation = item->Generation();
    }
  }
  Handle(const T& item) : Handle(&item) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Handle(const Handle<U>& other) : slot(other.RawSlot()), generation(other.RawGeneration()) {}  // NOLINT

  Handle(const Handle& o) : slot(o.slot), generation(o.generation) { Remap(); }
  Handle& operator=(const Handle& o) {
    slot = o.slot;
    generation = o.generation;
    Remap();
    return *this;
  }

  /// The item, or nullptr once it has been destroyed (or for an empty handle).
  T* Get() const {
    Tracked* t = detail::SlotTable::Get().Lookup(slot, generation);
    return t ? static_cast<T*>(t) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return slot == o.slot && generation == o.generation; }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { slot = 0; generation = 0; }
  bool IsEmpty() const { return slot == 0; }

  std::uint32_t RawSlot() const { return slot; }
  std::uint32_t RawGeneration() const { return generation; }

 private:
  void Remap() {
    if (detail::HandleRemap::active && slot != 0) {
      const std::uint32_t mapped = detail::HandleRemap::Map(slot);
      if (mapped != slot) {
        slot = mapped;
        generation = detail::SlotTable::Get().Generation(mapped);
      }
    }
  }

  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
};

}  // namespace rubble
