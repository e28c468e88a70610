#pragma once
// Framing the city for the screen's shape: a narrow (4:3) or tall (portrait) screen sees less
// to either side than the wide screen the free camera's height was chosen for, so the camera
// stands farther back until the level's buildings fit across the screen.

namespace rubble {

/// How many times farther than `distance` (from the point it looks at) a camera with a vertical
/// field of view of `verticalFov` degrees must stand on a screen of `aspect` (width / height)
/// to show `halfWidth` either side of that point; 1 when it already does, at most `maxScale`.
float FramingDistanceScale(float aspect, float verticalFov, float distance, float halfWidth, float maxScale = 4);

}  // namespace rubble
