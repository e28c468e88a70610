#pragma once
#include <array>
#include <span>

#include "platform/math/bounds.h"
#include "platform/math/vec3.h"

namespace rubble::fracture {

/// Box around points: starts from min = +3.4028235e38, max = -3.4028235e38 per axis, so an empty
/// list gives infinite values.
Bounds ToBounds(std::span<const Vec3> vertices);

/// The 8 corners: lower four first (y = min), x fastest, then z.
std::array<Vec3, 8> GetVertices(const Bounds& bounds);

}  // namespace rubble::fracture
