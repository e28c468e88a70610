#pragma once
// Meshes of the physics playground: plain boxes, a ball and the cylinder of a beam.
#include <memory>
#include <string>

#include "platform/render/mesh.h"

namespace rubble::content {

/// An axis-aligned box of the given full size around the origin.
std::shared_ptr<Mesh> PlainBox(const std::string& name, Vec3 size);
/// A faceted ball of the given radius around the origin.
std::shared_ptr<Mesh> PlainBall(const std::string& name, float radius);
/// A cylinder of radius 0.5 along y from -1 to 1 (the shape a primitive cylinder has).
std::shared_ptr<Mesh> PlainCylinder(const std::string& name);

}  // namespace rubble::content
