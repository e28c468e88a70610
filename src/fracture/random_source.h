#pragma once
// Source of the random numbers of the fracture loop. The engine passes its shared generator;
// tests pass a scripted one.
#include <cstdint>
#include <functional>
#include <utility>

namespace rubble::fracture {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  /// Uniform float in [min, max], both ends included.
  virtual float Range(float min, float max) = 0;
};

/// Deterministic xorshift128 generator seeded from one integer.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(std::uint32_t seed);
  float Range(float min, float max) override;
  std::uint32_t NextUInt();

 private:
  std::uint32_t s_[4];
};

/// Adapts any callable float(float min, float max).
class FunctionRandom final : public RandomSource {
 public:
  explicit FunctionRandom(std::function<float(float, float)> f) : f_(std::move(f)) {}
  float Range(float min, float max) override { return f_(min, max); }

 private:
  std::function<float(float, float)> f_;
};

}  // namespace rubble::fracture
