#pragma once
// The physics benchmark's city written straight against the physics library, as a program of
// its own would write it: the floor that our layer's step is measured against.
#include <memory>

namespace rubble::bench {

/// The city (ground, 3,000 kinematic pieces asleep, 300 released pieces with the same pushes)
/// in a world of the library's own.
class PlainBulletCity {
 public:
  PlainBulletCity();
  ~PlainBulletCity();
  /// One 0.02 s step, timed.
  double StepMs();
  int ObjectCount() const;
  /// Mean height of the released pieces: where they came to rest, to compare with our scene.
  double ReleasedMeanY() const;

 private:
  struct World;
  std::unique_ptr<World> impl;
};

}  // namespace rubble::bench
