#pragma once
// The damage entry point of a building. The building's root object carries this component; its
// body is many child pieces, each with a collider tagged "Building" on layer 8 and a rigid body
// held kinematic until the building is hit or broken.
//
// Callers: on contact with a collider tagged "Building", look the component up on the parent of
// the hit piece and hand it the attack's record:
//   if (auto* d = piece.Parent()->GetComponent<Destruction>()) d->RecieveDamage(info);
#include <memory>
#include <vector>

#include "game/core/attack_info.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/layers.h"

namespace rubble {

class SceneObject;
class SoundClip;
class SoundSource;
class ParticleSystem;
class RigidBody;

struct Destruction : ComponentOf<Destruction> {
  /// Layer of building pieces; the hit sphere looks at this layer only.
  static constexpr int kPieceLayer = 8;
  static constexpr LayerMask kPieceMask = layers::Bit(kPieceLayer);
  /// Coins for breaking a building.
  static constexpr int kBreakReward = 500;
  /// Coins per whole point of damage of a hit the building survives.
  static constexpr int kCoinsPerDamage = 5;

  float Health = 100.0f;         ///< hit points; breaks when it drops below 0
  bool together = true;          ///< pieces still held; set to !startBroken at start
  bool startBroken = false;      ///< break on the first frame
  bool breakOnNoSupports = false;  ///< probe downward every frame; break when nothing is below
  float raycastLength = 1.0f;    ///< length of the support probe, world units
  bool soundOnBreak = false;
  std::vector<std::shared_ptr<const SoundClip>> clips;  ///< candidate break sounds
  bool particlesOnBreak = false;
  Handle<SceneObject> destParticles;  ///< effect switched on when damage breaks the building; may be empty
  Handle<SoundSource> src;            ///< found or added at start when soundOnBreak
  Handle<ParticleSystem> psys;        ///< found or added at start when particlesOnBreak
  std::vector<Handle<RigidBody>> rigids;  ///< bodies of this object and its active descendants, at start
  bool isDestroyed = false;           ///< set once by Break; damage is ignored from then on

  /// One hit: knocks loose the pieces (of any building) within damageRadius of hitPoint, lowers
  /// Health by damage, then breaks the building (health below 0, or nothing left to hit) or pays
  /// 5 coins per whole point of damage.
  void RecieveDamage(AttackInfo attackInfo);
  /// Breaks the building now: 500 coins, one demolition report, every piece released. Idempotent.
  void Break();
  /// Break(), then push every piece away from this object's position (force mode, no lift).
  void BreakWithExplosiveForce(float force, float radius);
  /// Lets one piece fall the way a break lets them all fall: kinematic off, no frozen axes,
  /// tagged "Destroyed". Pays nothing and leaves Health alone; the building breaks on its next
  /// frame if that was the last piece left to hit.
  static void ReleasePiece(RigidBody& body);
  /// Whether an attack can still hit this building: some child of the root (attacks find the
  /// building as the parent of what they touch) is active, still tagged "Building" and carries an
  /// enabled collider. A building without one can never lose the rest of its health, so it
  /// breaks instead of standing on as a level that cannot be won.
  bool HasPieceToHit() const;

  void OnStart() override;
  void OnFrame() override;

 private:
  void SetPiecesKinematic(bool valueIn);
  void SetupSound();
  void SetupParticles();
  void CheckForSupports();
  /// A piece of this building was knocked out or let go since the last frame.
  static void PieceLeft(const SceneObject& piece);
  bool piecesLeft = false;
};

}  // namespace rubble
