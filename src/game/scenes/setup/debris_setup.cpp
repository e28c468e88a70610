#include "game/scenes/setup/debris_setup.h"

#include "content/effects.h"
#include "content/toon_assets.h"
#include "game/fracture/debris_chunks.h"
#include "game/fracture/debris_pool.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/render/particle_system.h"

namespace rubble {

DebrisPool& BuildDebrisPool(Engine& engine, Color inside) {
  // Cosmetic: its particle systems seed themselves from the shared generator, which must go on
  // as if there were no debris (levels and replays draw the same numbers with or without it).
  const Random::State before = Random::GetState();
  SceneObject& root = engine.CreateObject("Debris");
  SceneObject& dust = engine.CreateObject("Dust", &root);
  ParticleSystem& puffs = dust.AddComponent<ParticleSystem>();
  content::ConfigureDebrisDust(puffs);
  SceneObject& plume = engine.CreateObject("Plume", &root);
  ParticleSystem& cloud = plume.AddComponent<ParticleSystem>();
  content::ConfigureCollapsePlume(cloud);
  DebrisPool& pool = root.AddConfigured<DebrisPool>([&](DebrisPool& p) {
    p.inside = content::MakeLit("debris_inside", inside);
    p.dust = puffs;
    p.plume = cloud;
  });
  Random::SetState(before);
  return pool;
}

void PrepareDebris(const std::vector<std::shared_ptr<Mesh>>& pieceMeshes) {
  for (const auto& m : pieceMeshes) DebrisChunks::Prepare(m);
}

}  // namespace rubble
