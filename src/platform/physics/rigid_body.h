#pragma once
// A rigid body moves its object under physics. Colliders on the object and on its descendants
// (up to the next rigid body) form its shape. A kinematic body follows its transform and pushes
// dynamic bodies; a dynamic body writes its pose back to the transform after each step.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/math/vec3.h"

namespace rubble {

/// Per-axis freezes (world axes). Clearing them all releases the body.
enum class Freeze : std::uint8_t {
  None = 0,
  PositionX = 1,
  PositionY = 2,
  PositionZ = 4,
  RotationX = 8,
  RotationY = 16,
  RotationZ = 32,
  Position = 7,
  Rotation = 56,
  All = 63,
};
constexpr Freeze operator|(Freeze a, Freeze b) { return Freeze(std::uint8_t(a) | std::uint8_t(b)); }
constexpr Freeze operator&(Freeze a, Freeze b) { return Freeze(std::uint8_t(a) & std::uint8_t(b)); }
constexpr bool Has(Freeze set, Freeze bit) { return (std::uint8_t(set) & std::uint8_t(bit)) != 0; }

enum class ForceMode {
  Force,           ///< continuous force (N), scaled by the step and the mass
  Acceleration,    ///< continuous acceleration (m/s²), mass ignored
  Impulse,         ///< instant impulse (N s), scaled by the mass
  VelocityChange,  ///< instant change of velocity (m/s), mass ignored
};

namespace physics_detail {
struct BodyState;
struct WorldImpl;
/// Owning pointer slot that a copy does not share (copies register on their own).
template <class T>
struct BackendPtr {
  T* ptr = nullptr;
  BackendPtr() = default;
  BackendPtr(const BackendPtr&) {}
  BackendPtr& operator=(const BackendPtr&) { return *this; }
};
}  // namespace physics_detail

class RigidBody : public ComponentOf<RigidBody> {
 public:
  // ---- designer settings (copies carry them) ----
  /// kg; zero, negative or non-finite values fall back to 1 with a warning.
  float Mass() const { return mass; }
  void SetMass(float kg);
  /// Linear damping per second (0 = none).
  float Drag() const { return drag; }
  void SetDrag(float perSecond);
  float AngularDrag() const { return angularDrag; }
  void SetAngularDrag(float perSecond);
  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool on);
  bool IsKinematic() const { return kinematic; }
  /// A kinematic body follows its transform and is not moved by forces or contacts.
  void SetKinematic(bool on);
  Freeze Constraints() const { return constraints; }
  void SetConstraints(Freeze freeze);

  // ---- motion ----
  /// World velocity, m/s.
  Vec3 Velocity() const;
  void SetVelocity(Vec3 v);
  /// World angular velocity, radians per second.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  /// World position of the body (its object's position).
  Vec3 Position() const;

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  /// Pushes the body away from position: strength falls linearly to 0 at radius (0 = no
  /// fall-off). upwardsModifier moves the centre down by that much for the direction only,
  /// which lifts bodies. Nothing happens beyond radius.
  void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct physics_detail::BodyState;
  friend struct physics_detail::WorldImpl;
  friend class PhysicsWorld;
  void Changed();  // settings changed: rebuild the library body

  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool kinematic = false;
  Freeze constraints = Freeze::None;
  Vec3 velocity;         // kept while the body is not in a world
  Vec3 angularVelocity;  // idem
  physics_detail::BackendPtr<physics_detail::BodyState> state;
};

}  // namespace rubble
