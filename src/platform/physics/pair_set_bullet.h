#pragma once
// Internal to the physics backend: the touching pairs of one step, found by key. A world keeps
// two (this step's and the last one's) for its whole life, so that stepping a busy scene does
// not allocate: the pairs, their point lists and the key table are all reused.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace rubble::physics_detail {

struct ColliderState;

struct PairPoint {
  btVector3 point, normal;  // normal points from b toward a
  float separation = 0;
  float impulse = 0;
};

/// Two colliders touching (or overlapping a trigger) in a step.
struct Pair {
  std::uint64_t key = 0;
  std::uint32_t a = 0, b = 0;  // registration ids, a < b
  // Valid while both ids are registered (a collider keeps its record while it stays registered).
  ColliderState* colA = nullptr;
  ColliderState* colB = nullptr;
  bool trigger = false;
  std::vector<PairPoint> points;
};

class PairSet {
 public:
  /// Key of the pair of two registration ids, a < b (never 0: ids start at 1).
  static std::uint64_t KeyOf(std::uint32_t a, std::uint32_t b) { return (std::uint64_t(a) << 32) | b; }

  /// Forgets every pair, keeping the storage.
  void Clear() {
    for (std::size_t i = 0; i < used; ++i) slots[slotOf[i]].key = 0;
    used = 0;
  }

  /// The pair of `key`; a new one (no points, other fields to fill) when `fresh` comes back true.
  Pair& Insert(std::uint64_t key, bool& fresh) {
    if ((used + 1) * 2 > slots.size()) Grow();
    std::size_t s = Home(key);
    for (; slots[s].key != 0; s = (s + 1) & mask)
      if (slots[s].key == key) {
        fresh = false;
        return items[slots[s].index];
      }
    fresh = true;
    if (used == items.size()) {
      items.emplace_back();
      slotOf.push_back(0);
    }
    Pair& p = items[used];
    p.key = key;
    p.points.clear();
    slots[s] = {key, static_cast<std::uint32_t>(used)};
    slotOf[used] = static_cast<std::uint32_t>(s);
    ++used;
    return p;
  }

  bool Contains(std::uint64_t key) const {
    if (used == 0) return false;
    for (std::size_t s = Home(key); slots[s].key != 0; s = (s + 1) & mask)
      if (slots[s].key == key) return true;
    return false;
  }

  std::size_t Size() const { return used; }
  Pair& operator[](std::size_t i) { return items[i]; }
  const Pair& operator[](std::size_t i) const { return items[i]; }
  std::span<Pair> All() { return {items.data(), used}; }
  std::span<const Pair> All() const { return {items.data(), used}; }

 private:
  struct Slot {
    std::uint64_t key = 0;  // 0: empty
    std::uint32_t index = 0;
  };
  std::vector<Pair> items;           // the first `used` are this step's
  std::vector<std::uint32_t> slotOf; // slot of each item, to clear only what was used
  std::vector<Slot> slots;           // open addressing, a power of two long, at most half full
  std::size_t mask = 0;
  std::size_t used = 0;

  std::size_t Home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
  }
  void Grow() {
    const std::size_t n = slots.empty() ? 256 : slots.size() * 2;
    slots.assign(n, Slot{});
    mask = n - 1;
    for (std::size_t i = 0; i < used; ++i) {
      std::size_t s = Home(items[i].key);
      while (slots[s].key != 0) s = (s + 1) & mask;
      slots[s] = {items[i].key, static_cast<std::uint32_t>(i)};
      slotOf[i] = static_cast<std::uint32_t>(s);
    }
  }
};

}  // namespace rubble::physics_detail
