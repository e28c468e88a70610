/*
 * Publishes the engine's components to automation as tables of named fields and operations, and
 * answers the "device" command. An entry pairs a text name with accessors, a data member or a
 * lambda, so a request that arrives as text ends in the component's own code. Entries that scripts
 * may write carry a range where the type needs one, while those added with Value have a getter
 * alone. Both functions here only register; the stored callbacks run later, when a request names
 * them.
 */
#include "platform/automation/engine_types.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/sound_source.h"
#include "platform/automation/automation.h"
#include "platform/automation/object_parts.h"
#include "platform/core/reflection.h"
#include "platform/input/device.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/render_reflection.h"
#include "platform/services/haptics.h"
#include "platform/services/rate_prompt.h"
#include "platform/ui/ui_automation.h"

namespace rubble {
namespace {

// Fastest speed a script may give a body (m/s); far past any projectile, short of overflow.
constexpr float kMaxScriptedSpeed = 1e5f;

// Symmetric about zero because velocities are signed: an axis may be given anything from -100000
// to 100000.
constexpr FieldRange kSpeeds{-kMaxScriptedSpeed, kMaxScriptedSpeed};
// Used for collider centres, which are signed offsets, with the same bound as the positions in the
// "Transform" part.
constexpr FieldRange kPlaces{-kMaxScriptedCoordinate, kMaxScriptedCoordinate};

// Fields every collider shares, on the table of one concrete collider type.
template <class C>
TypeBuilder<C> ColliderFields(const char* name) {
  // Any C used here must offer IsTrigger, SetTrigger, AttachedRigidBody and WorldBounds, or the
  // template does not compile.
  auto b = Reflection::Register<C>(name);
  b.Property("isTrigger", &C::IsTrigger, &C::SetTrigger)
      .Value("attachedRigidbody", [](const C& c) -> Json {
        // A collider without a body answers null. Otherwise the answer is the path of the body's
        // object, as text a script can put into its next request.
        const RigidBody* body = c.AttachedRigidBody();
        return body ? Json(body->Object().Path()) : Json(nullptr);
      })
      .Value("bounds", [](const C& c) -> Json {
        // Kept in a local so that centre and size come from one and the same box.
        const Bounds w = c.WorldBounds();
        return Json{{"center", ToJson(w.center)}, {"size", ToJson(w.Size())}};
      });
  // Handing back the builder lets the caller chain the fields of its own shape onto the shared
  // ones.
  return b;
}

}  // namespace

// Needs no live component, since it hands over only member pointers, ranges and lambdas without
// captures. The quoted names are what scripts send, so renaming one breaks the scripts that use
// it.
void RegisterEngineTypes() {
  RegisterRenderTypes();
  RegisterUiTypes();

  // The mass range starts above zero, so a massless or negative body is outside it, while both
  // drags may be zero. The upper bound of constraints is all six bits together, 1+2+4+8+16+32 =
  // 63; freezing rotation alone is 8+16+32 = 56. Position has no setter in this table.
  Reflection::Register<RigidBody>("RigidBody")
      .Property("mass", &RigidBody::Mass, &RigidBody::SetMass, FieldRange{1e-4, 1e6})
      .Property("drag", &RigidBody::Drag, &RigidBody::SetDrag, FieldRange{0, 1e4})
      .Property("angularDrag", &RigidBody::AngularDrag, &RigidBody::SetAngularDrag, FieldRange{0, 1e4})
      .Property("useGravity", &RigidBody::UseGravity, &RigidBody::SetUseGravity)
      .Property("isKinematic", &RigidBody::IsKinematic, &RigidBody::SetKinematic)
      // A bit set of the six freezes: 1, 2, 4 position x, y, z; 8, 16, 32 rotation x, y, z.
      .Property("constraints", &RigidBody::Constraints, &RigidBody::SetConstraints, FieldRange{0, 63})
      .Property("velocity", &RigidBody::Velocity, &RigidBody::SetVelocity, kSpeeds)
      .Property("angularVelocity", &RigidBody::AngularVelocity, &RigidBody::SetAngularVelocity, kSpeeds)
      .Value("position", [](const RigidBody& b) { return ToJson(b.Position()); })
      .Value("isSleeping", [](const RigidBody& b) { return Json(b.IsSleeping()); })
      .Op("WakeUp", &RigidBody::WakeUp)
      .Op("Sleep", &RigidBody::Sleep);
  // The centre may be negative, but a size starts at zero.
  ColliderFields<BoxCollider>("BoxCollider")
      .Property("center", &BoxCollider::Center, &BoxCollider::SetCenter, kPlaces)
      .Property("size", &BoxCollider::Size, &BoxCollider::SetSize, FieldRange{0, kMaxScriptedCoordinate});
  ColliderFields<SphereCollider>("SphereCollider")
      .Property("center", &SphereCollider::Center, &SphereCollider::SetCenter, kPlaces)
      .Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius, FieldRange{0, 1e5});
  // Direction is exposed through a getter alone, so a script can read the capsule's axis but not
  // turn it here.
  ColliderFields<CapsuleCollider>("CapsuleCollider")
      .Property("center", &CapsuleCollider::Center, &CapsuleCollider::SetCenter, kPlaces)
      .Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius, FieldRange{0, 1e5})
      .Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight, FieldRange{0, 1e5})
      .Value("direction", [](const CapsuleCollider& c) { return ToJson(c.Direction()); });
  ColliderFields<MeshCollider>("MeshCollider").Property("convex", &MeshCollider::Convex, &MeshCollider::SetConvex);

  // The clip reads as its name, or null when the source has none; the test must come before Name()
  // is called. Playback state is read-only too and changes through Play and Stop.
  Reflection::Register<SoundSource>("SoundSource")
      .Value("clip", [](const SoundSource& s) -> Json { return s.clip ? Json(s.clip->Name()) : Json(nullptr); })
      .Field("volume", &SoundSource::volume, {0, 1})
      .Field("loop", &SoundSource::loop)
      .Field("ignoreListenerPause", &SoundSource::ignoreListenerPause)
      .Field("playOnEnable", &SoundSource::playOnEnable)
      .Value("isPlaying", [](const SoundSource& s) { return Json(s.IsPlaying()); })
      .Value("time", [](const SoundSource& s) { return Json(s.PlaybackTime()); })
      .Op("Play", &SoundSource::Play)
      .Op("Stop", &SoundSource::Stop);
}

void RegisterDeviceCommand() {
  Automation::Register("device", [](const Json&) {
    // Starts as null so that the key is present in the answer even when there has been no pulse;
    // ratePrompt below works the same way.
    Json haptic = nullptr;
    if (const auto pulse = Haptics::LastPulse()) haptic = {{"amplitude", pulse->amplitude}, {"frequency", pulse->frequency}};
    Json rate = nullptr;
    if (const RatePrompt* p = RatePrompt::Current()) rate = {{"showing", p->IsShowing()}, {"events", p->EventCount()}};
    // The request is ignored and the values are read at the moment of the call, so two calls may
    // differ. Both locals are moved from here and must not be used afterwards.
    return Json{{"vibrations", Device::VibrationCount()},
                {"keepScreenAwake", Device::KeepScreenAwake()},
                {"multiTouch", Input::MultiTouchEnabled()},
                {"networkReachable", Device::IsReachable()},
                {"hapticPulses", Haptics::PulseCount()},
                {"lastHapticPulse", std::move(haptic)},
                {"ratePrompt", std::move(rate)},
                {"listenerPaused", AudioListener::Paused()},
                {"listenerVolume", AudioListener::Volume()}};
  });
}

}  // namespace rubble
