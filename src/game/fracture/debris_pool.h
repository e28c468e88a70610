#pragma once
// The scene's broken masonry. When a hit knocks a piece out of its building, the piece breaks
// into its prefractured chunks (DebrisChunks) that fly off, fall, bounce on the ground, lie a
// moment and sink away, with a puff of dust; a piece let go that lands hard (on the ground, or
// on the rubble and stubs of its building) crumbles the same way, once; a breaking building
// throws a dust plume at its foot.
//
// The chunks are cosmetic: no collider, no rigid body, no tag, so they cannot be hit, counted
// or pushed against, and they push nothing. They move on their own against the ground under
// the spot where they were made. The pool is fixed: its chunk objects are made once, when it is
// created, and deactivated, never destroyed; when all are out the oldest are taken back.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/quat.h"
#include "platform/math/vec3.h"

namespace rubble {

class Material;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
class RigidBody;
class SceneObject;
struct DebrisShape;

struct DebrisPool : ComponentOf<DebrisPool> {
  /// The scene's pool (the one created last).
  static inline Handle<DebrisPool> instance;

  int poolSize = 120;          ///< chunk objects, made once
  float groundSeconds = 2.6f;  ///< seconds of game time a chunk stays once it has landed
  float sinkSeconds = 0.8f;    ///< the last part of that time, spent shrinking into the ground
  float burstSpeed = 4.5f;     ///< m/s, how hard a hit throws chunks
  float restitution = 0.3f;    ///< bounce on the ground
  float friction = 0.6f;       ///< share of the sliding speed a bounce takes away
  float crumbleImpulse = 12;   ///< N s (mass x change of velocity): a let-go piece landing harder breaks up
  float watchSeconds = 10;     ///< how long a let-go piece is watched for its landing
  std::shared_ptr<Material> inside;  ///< the broken faces of every chunk
  Handle<ParticleSystem> dust;       ///< puffs where pieces break (world space, emitted on demand)
  Handle<ParticleSystem> plume;      ///< the cloud at a collapsing building's foot

  /// Breaks the piece up where it is now: its chunks take over its pose and motion. Nothing for
  /// a piece whose mesh has no prepared chunks (just dust). Returns the chunks sent out.
  int Burst(SceneObject& piece, Vec3 from, Vec3 velocity = {}, int maxChunks = 1 << 20);

  /// Chunks out now.
  int ActiveCount() const;
  /// Chunks out now that lie still on the ground.
  int RestingCount() const;
  /// Chunk objects owned (never changes after creation).
  int Capacity() const { return static_cast<int>(slots.size()); }
  /// Let-go pieces watched for a hard landing.
  int Watched() const { return static_cast<int>(watched.size()); }
  /// Pieces that crumbled on landing so far.
  int crumbled = 0;
  /// Bursts sent out so far.
  int bursts = 0;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void OnFixedStep() override;

 private:
  struct ChunkSlot {
    Handle<SceneObject> object;
    Handle<MeshFilter> filter;
    Handle<MeshRenderer> renderer;
    Vec3 velocity, spin;  // m/s; radians per second, world axes
    Vec3 scale;
    float radius = 0.5f;  // resting height of its middle over the ground
    float ground = 0;
    float age = 0;        // seconds since it broke off
    float landedAt = -1;  // age at its first touch of the ground; -1 while it flies
    bool resting = false;
    std::uint32_t birth = 0;
  };
  struct Watch {
    Handle<RigidBody> body;
    Vec3 lastVelocity;
    float reach = 1;  // from its middle down to about its underside
    float age = 0;
  };
  std::vector<ChunkSlot> slots;
  std::vector<Watch> watched;
  std::uint32_t births = 0;
  std::uint32_t dice = 0x9E3779B9u;

  ChunkSlot& Take();
  float Roll(float lo, float hi);
  float GroundUnder(Vec3 at) const;
  void Puff(Vec3 at, int count);
  void KnockedOut(SceneObject& piece, Vec3 hitPoint);
  void Released(RigidBody& body);
  void Collapsed(SceneObject& building);
};

}  // namespace rubble
