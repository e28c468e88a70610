#pragma once
// What the fracture tool refuses before it cuts: meshes whose pieces could not be written with
// finite numbers, and meshes with nothing to cut.
#include <string>

#include "platform/math/mesh_data.h"
#include "tool_options.h"

namespace rubble::tool {

/// Largest coordinate magnitude accepted. The cuts work in 32-bit floats and multiply
/// coordinates (cross products, plane distances, cap texture coordinates): beyond about 1e19
/// their products overflow and normals come out NaN; this keeps a wide margin below that.
inline constexpr double kMaxCoordinate = 1e15;

/// Why the mesh, cut as the options ask, cannot give representable fragments, or "" when it can.
std::string CheckFractureInput(const MeshData& mesh, const ToolOptions& options);

}  // namespace rubble::tool
