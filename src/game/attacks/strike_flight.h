#pragma once
// The flight rules the strike units (aircraft, spaceship, dragon) share: flying along the own
// forward axis while turning toward a heading, the random departure after an attack, and the
// placement points (launch pads, fire points) drawn from a list that may be empty.
#include <vector>

#include "platform/core/handle.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace rubble {

class SceneObject;
class Transform;

/// Moves along the own forward axis by speed x dt (world units), then turns from the current
/// rotation toward heading by the fraction dt x rotationSpeed (at most all the way).
void FlyToward(Transform& t, float speed, Quat heading, float rotationSpeed, float dt);

/// Which way a unit leaves after its attack.
enum class Departure { Right = 0, Left = 1, Ahead = 2 };
/// Draws one of the three departures uniformly.
Departure RandomDeparture();
/// The heading that looks along the departure direction of t, world up.
Quat DepartureHeading(const Transform& t, Departure d);

/// The rotation that looks from `from` toward `to`, world up.
Quat HeadingToward(Vec3 from, Vec3 to);

/// A uniformly drawn live entry of points, or nullptr when the list is empty (or the drawn
/// entry is gone): callers then use a placement of their own.
SceneObject* RandomPoint(const std::vector<Handle<SceneObject>>& points);

/// Gives unit the position and rotation of a randomly drawn launch pad; with no pad, those of
/// fallback (the launcher).
void PlaceOnRandomPad(SceneObject& unit, const std::vector<Handle<SceneObject>>& launchPads, const Transform& fallback);

}  // namespace rubble
