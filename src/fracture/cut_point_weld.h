#pragma once
// The weld of one cut's cut points.
#include <cstdint>
#include <vector>

#include "platform/math/vec3.h"

namespace rubble::fracture {

/// The weld distance of cut points near the origin; far from it the float steps of the
/// coordinates exceed it and the distance grows with them.
inline constexpr double kWeldDistance = 1e-5;

/// Welds the cut points (the first of each cluster wins) into unique; returns the welded index
/// per point. At tolerance kWeldDistance two points weld as SamePosition says, beyond it when they
/// lie closer than tolerance.
std::vector<std::int32_t> WeldCutPoints(const std::vector<Vec3>& points, double tolerance, std::vector<Vec3>& unique);

}  // namespace rubble::fracture
