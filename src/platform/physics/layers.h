#pragma once
// Physics layers: every scene object sits on one of 32 layers (SceneObject::Layer); queries take
// a mask with one bit per layer.
#include <cstdint>

namespace rubble {

using LayerMask = std::uint32_t;

namespace layers {
inline constexpr int kCount = 32;
inline constexpr int kDefault = 0;
/// Objects on this layer are skipped by queries that use the default mask.
inline constexpr int kIgnoreRaycast = 2;
inline constexpr LayerMask kAll = 0xFFFFFFFFu;
inline constexpr LayerMask kNone = 0;
/// Every layer except the ignore-ray-cast layer.
inline constexpr LayerMask kDefaultQuery = kAll & ~(1u << kIgnoreRaycast);
/// Mask with only the given layer (0..31) set.
constexpr LayerMask Bit(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }
constexpr bool Contains(LayerMask mask, int layer) { return (mask & Bit(layer)) != 0; }
}  // namespace layers

/// Whether a query sees trigger volumes.
enum class QueryTriggers {
  UseGlobal,  ///< the global setting (Physics::QueriesHitTriggers)
  Ignore,
  Collide,
};

}  // namespace rubble
