#pragma once
// The shared, seedable random generator (xoshiro128**).
#include <cstdint>

#include "platform/math/quat.h"
#include "platform/math/vec2.h"

namespace rubble {

class Random {
 public:
  /// The seed the generator starts with until InitState is called.
  static constexpr std::uint32_t kDefaultSeed = 0x5EED1234u;

  /// The generator's whole state, to put it back later (see Preserve).
  struct State {
    std::uint32_t s[4];
  };

  static void InitState(std::uint32_t seed);
  static State GetState();
  static void SetState(const State& state);
  /// Float in [min, max], both ends included.
  static float Range(float min, float max);
  /// Integer in [min, max): the top is excluded (min when max <= min).
  static int Range(int min, int max);
  /// Float in [0, 1], both ends included.
  static float Value();
  static Vec3 InsideUnitSphere();
  static Vec3 OnUnitSphere();
  static Vec2 InsideUnitCircle();
  static Quat Rotation();
  /// Raw 32 random bits.
  static std::uint32_t Next();

  /// While alive, keeps the sequence as it was: whatever draws numbers meanwhile (building an
  /// optional part of a scene) leaves the later draws of everything else unchanged.
  class Preserve {
   public:
    Preserve() : saved(GetState()) {}
    ~Preserve() { SetState(saved); }
    Preserve(const Preserve&) = delete;
    Preserve& operator=(const Preserve&) = delete;

   private:
    State saved;
  };
};

}  // namespace rubble
