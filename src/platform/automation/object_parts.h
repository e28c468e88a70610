#pragma once
// The parts of every scene object that automation reads and writes as if they were components:
//   "Transform": position, rotation, localPosition, localRotation, localScale (writable; world
//                units and Euler degrees), lossyScale, forward, up, right (read-only)
//   "Object":    name, tag, layer, activeSelf, activeInHierarchy, childCount (read-only)
namespace rubble {

/// Largest coordinate or scale a script may give an object; beyond it physics and cameras
/// lose all precision.
inline constexpr float kMaxScriptedCoordinate = 1e6f;

void RegisterObjectParts();

}  // namespace rubble
