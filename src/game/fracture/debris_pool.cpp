#include "game/fracture/debris_pool.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/destruction/destruction.h"
#include "game/destruction/piece_events.h"
#include "game/fracture/debris_chunks.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace rubble {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kRestSpeed = 0.35f;  // m/s: slower than this on the ground, a chunk lies still
constexpr float kMaxBounce = 1.6f;   // m/s upward off the ground at most
constexpr float kMaxAirSeconds = 12;  // a chunk that never lands (nothing under it) goes anyway
// Ground rays see the static world, not building pieces (standing or fallen).
constexpr LayerMask kGroundMask = layers::kDefaultQuery & ~layers::Bit(Destruction::kPieceLayer);

Quat Spun(Quat q, Vec3 spin, float dt) {
  const float rate = spin.Length();
  if (rate < 1e-5f) return q;
  return (Quat::AngleAxis(rate * dt * 57.29578f, spin / rate) * q).Normalized();
}

}  // namespace

void DebrisPool::OnCreate() {
  instance = this;
  Engine& engine = Engine::Current();
  slots.reserve(static_cast<std::size_t>(std::max(0, poolSize)));
  for (int i = 0; i < poolSize; ++i) {
    SceneObject& o = engine.CreateObject("Chunk" + std::to_string(i), &Object());
    MeshFilter& f = o.AddComponent<MeshFilter>();
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    // Small and short-lived: their shadows would cost a second draw each for little to see.
    r.castShadows = false;
    o.SetActive(false);
    ChunkSlot s;
    s.object = o;
    s.filter = f;
    s.renderer = r;
    slots.push_back(s);
  }
  // Let-go pieces of a whole level's worth of breaking buildings; more are not watched.
  watched.reserve(4096);
}

void DebrisPool::OnEnable() {
  PieceEvents::knockedOut.Add(this, &DebrisPool::KnockedOut);
  PieceEvents::released.Add(this, &DebrisPool::Released);
  PieceEvents::collapsed.Add(this, &DebrisPool::Collapsed);
}

void DebrisPool::OnDisable() {
  PieceEvents::knockedOut.Remove(this, &DebrisPool::KnockedOut);
  PieceEvents::released.Remove(this, &DebrisPool::Released);
  PieceEvents::collapsed.Remove(this, &DebrisPool::Collapsed);
}

float DebrisPool::Roll(float lo, float hi) {
  dice ^= dice << 13;
  dice ^= dice >> 17;
  dice ^= dice << 5;
  return lo + (hi - lo) * static_cast<float>(dice % 100000u) / 99999.0f;
}

DebrisPool::ChunkSlot& DebrisPool::Take() {
  ChunkSlot* oldest = &slots.front();
  for (ChunkSlot& s : slots) {
    SceneObject* o = s.object.Get();
    if (o && !o->ActiveSelf()) return s;
    if (s.birth < oldest->birth) oldest = &s;
  }
  return *oldest;  // every chunk is out: the oldest goes first
}

float DebrisPool::GroundUnder(Vec3 at) const {
  if (auto hit = Physics::Raycast(at + Vec3{0, 0.5f, 0}, Vec3::Down(), 400.0f, kGroundMask, QueryTriggers::Ignore))
    return hit->point.y;
  return 0;
}

void DebrisPool::Puff(Vec3 at, int count) {
  ParticleSystem* p = dust.Get();
  if (!p || count <= 0) return;
  p->GetTransform().SetPosition(at);
  p->Emit(count);
}

int DebrisPool::Burst(SceneObject& piece, Vec3 from, Vec3 velocity, int maxChunks) {
  if (slots.empty()) return 0;
  const Transform& t = piece.GetTransform();
  const Vec3 centre = t.Position();
  ++bursts;
  Puff(centre, 14);
  const MeshFilter* pf = piece.GetComponent<MeshFilter>();
  const DebrisShape* shape = pf && pf->SharedMesh() ? DebrisChunks::Find(pf->SharedMesh().get()) : nullptr;
  if (!shape || shape->sets.empty()) return 0;
  const auto& set = shape->sets[static_cast<std::size_t>(Roll(0, static_cast<float>(shape->sets.size()) - 0.01f))];
  const MeshRenderer* pr = piece.GetComponent<MeshRenderer>();
  std::shared_ptr<Material> surface = pr ? pr->SharedMaterial() : nullptr;
  // A set turned by quarter turns about the piece's up axis still fills a piece with a square
  // footprint: four looks from each set, for no more meshes to draw (draw calls are what chunks
  // cost a software GL).
  const Vec3 scale = t.LossyScale();
  const bool square = std::fabs(scale.x - scale.z) <= 1e-3f * std::max(scale.x, scale.z);
  const int turns = square ? static_cast<int>(Roll(0, 3.99f)) : 2 * static_cast<int>(Roll(0, 1.99f));
  const Quat turn = Quat::AngleAxis(90.0f * static_cast<float>(turns), Vec3::Up());
  const Quat rotation = t.Rotation() * turn;
  const float ground = GroundUnder(centre);
  int sent = 0;
  for (const DebrisChunk& chunk : set) {
    if (sent >= maxChunks) break;
    ChunkSlot& s = Take();
    SceneObject* o = s.object.Get();
    MeshFilter* f = s.filter.Get();
    MeshRenderer* r = s.renderer.Get();
    if (!o || !f || !r) continue;
    f->SetSharedMesh(chunk.mesh);
    const auto& now = r->SharedMaterials();
    if (now.size() != 2 || now[0] != surface || now[1] != inside) r->SetSharedMaterials({surface, inside});
    const Vec3 at = t.TransformPoint(turn * chunk.offset);
    Transform& ct = o->GetTransform();
    ct.SetPosition(at);
    ct.SetRotation(rotation);
    ct.SetLocalScale(scale);
    // Away from what struck it, a little up, and each chunk its own way.
    Vec3 away = at - from;
    away = away.SqrLength() > 1e-4f ? away.Normalized() : Vec3::Up();
    s.velocity = velocity + away * (burstSpeed * Roll(0.4f, 1.0f)) +
                 Vec3{Roll(-1.2f, 1.2f), Roll(0.5f, 2.5f), Roll(-1.2f, 1.2f)};
    s.spin = Vec3{Roll(-6, 6), Roll(-6, 6), Roll(-6, 6)};
    s.scale = scale;
    const Vec3 half = Vec3::Scale(chunk.halfSize, scale);  // a quarter turn swaps x and z, equal here
    // It comes to lie on its flattest side, more or less.
    s.radius = std::min({half.x, half.y, half.z});
    s.ground = ground;
    s.age = 0;
    s.landedAt = -1;
    s.resting = false;
    s.birth = ++births;
    o->SetActive(true);
    ++sent;
  }
  return sent;
}

int DebrisPool::ActiveCount() const {
  int n = 0;
  for (const ChunkSlot& s : slots)
    if (const SceneObject* o = s.object.Get(); o && o->ActiveSelf()) ++n;
  return n;
}

int DebrisPool::RestingCount() const {
  int n = 0;
  for (const ChunkSlot& s : slots)
    if (const SceneObject* o = s.object.Get(); o && o->ActiveSelf() && s.resting) ++n;
  return n;
}

void DebrisPool::OnFrame() {
  const float dt = Time::Delta();
  if (dt <= 0) return;
  for (ChunkSlot& s : slots) {
    SceneObject* o = s.object.Get();
    if (!o || !o->ActiveSelf()) continue;
    s.age += dt;
    const float onGround = s.landedAt < 0 ? 0.0f : s.age - s.landedAt;
    if (onGround >= groundSeconds || s.age >= kMaxAirSeconds) {
      o->SetActive(false);
      continue;
    }
    Transform& t = o->GetTransform();
    Vec3 p = t.Position();
    if (!s.resting) {
      s.velocity.y -= kGravity * dt;
      p += s.velocity * dt;
      t.SetRotation(Spun(t.Rotation(), s.spin, dt));
      const float floor = s.ground + s.radius;
      if (p.y < floor) {
        p.y = floor;
        if (s.landedAt < 0) s.landedAt = s.age;
        // Masonry does not bounce high, however far it fell.
        if (s.velocity.y < 0) s.velocity.y = std::min(-s.velocity.y * restitution, kMaxBounce);
        s.velocity.x *= 1 - friction;
        s.velocity.z *= 1 - friction;
        s.spin *= 0.5f;
        if (s.velocity.Length() < kRestSpeed + kGravity * dt) {
          s.resting = true;
          s.velocity = {};
          s.spin = {};
        }
      }
    }
    // The end of its time on the ground: it shrinks into it.
    const float left = groundSeconds - onGround;
    if (s.landedAt >= 0 && left < sinkSeconds) {
      const float k = std::max(0.0f, left / sinkSeconds);
      t.SetLocalScale(s.scale * k);
      if (s.resting) p.y = s.ground + s.radius * k;
    }
    t.SetPosition(p);
  }
}

void DebrisPool::OnFixedStep() {
  const float dt = Time::FixedDelta();
  for (std::size_t i = 0; i < watched.size();) {
    Watch& w = watched[i];
    RigidBody* body = w.body.Get();
    w.age += dt;
    bool done = !body || !body->Object().ActiveInHierarchy() || body->IsKinematic() || w.age > watchSeconds;
    if (!done) {
      const Vec3 v = body->Velocity();
      const float impulse = body->Mass() * (v - w.lastVelocity).Length();
      // Its fall was stopped: by the ground, or by the rubble and stubs under it (a top that
      // lies on what is left of its building would shield it from every later shot).
      const bool landing = w.lastVelocity.y < -2.0f && v.y > 0.3f * w.lastVelocity.y;
      if (landing && impulse >= crumbleImpulse) {
        SceneObject& piece = body->Object();
        Puff(body->Position() - Vec3{0, w.reach * 0.5f, 0}, 10);
        Burst(piece, body->Position() - Vec3{0, w.reach, 0}, Vec3{w.lastVelocity.x, 0, w.lastVelocity.z} * 0.5f);
        piece.SetActive(false);
        ++crumbled;
        done = true;
      } else {
        w.lastVelocity = v;
      }
    }
    if (done) {
      watched[i] = watched.back();
      watched.pop_back();
    } else {
      ++i;
    }
  }
}

void DebrisPool::KnockedOut(SceneObject& piece, Vec3 hitPoint) {
  if (!IsActiveAndEnabled()) return;
  Vec3 push;
  if (const RigidBody* body = piece.GetComponent<RigidBody>()) push = body->Velocity();
  Burst(piece, hitPoint, push);
}

void DebrisPool::Released(RigidBody& body) {
  if (watched.size() >= watched.capacity()) return;  // the list never grows
  SceneObject& piece = body.Object();
  const Vec3 s = piece.GetTransform().LossyScale();
  Watch w;
  w.body = body;
  w.lastVelocity = body.Velocity();
  // Half its longest edge, a little more for a tilt: about where its underside is.
  w.reach = 0.6f * std::max({s.x, s.y, s.z});
  watched.push_back(w);
}

void DebrisPool::Collapsed(SceneObject& building) {
  ParticleSystem* p = plume.Get();
  if (!p) return;
  p->GetTransform().SetPosition(building.GetTransform().Position());
  p->Emit(40);
}

}  // namespace rubble
