#pragma once
// Cut point ids of one cut by key.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace rubble::fracture {

// Cut point ids by key (an edge as its two vertex indices, or a vertex in the plane as itself):
// open addressing, as the lookups run once per split triangle corner.
class PointIndex {
 public:
  /// The id stored under key, or, when there is none, stores next and returns it with added set.
  std::int32_t Find(std::uint64_t key, std::int32_t next, bool& added) {
    if (2 * (count_ + 1) > keys_.size()) Grow();
    std::size_t i = Slot(key);
    for (; keys_[i] != kEmpty; i = (i + 1) & (keys_.size() - 1)) {
      if (keys_[i] == key) {
        added = false;
        return ids_[i];
      }
    }
    keys_[i] = key, ids_[i] = next, ++count_;
    added = true;
    return next;
  }

 private:
  static constexpr std::uint64_t kEmpty = ~0ull;
  std::size_t Slot(std::uint64_t key) const {
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key) & (keys_.size() - 1);
  }
  void Grow() {
    std::vector<std::uint64_t> keys = std::move(keys_);
    std::vector<std::int32_t> ids = std::move(ids_);
    keys_.assign(keys.empty() ? 1024 : keys.size() * 2, kEmpty);
    ids_.assign(keys_.size(), -1);
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (keys[k] == kEmpty) continue;
      std::size_t i = Slot(keys[k]);
      while (keys_[i] != kEmpty) i = (i + 1) & (keys_.size() - 1);
      keys_[i] = keys[k], ids_[i] = ids[k];
    }
  }
  std::vector<std::uint64_t> keys_;
  std::vector<std::int32_t> ids_;
  std::size_t count_ = 0;
};

}  // namespace rubble::fracture
