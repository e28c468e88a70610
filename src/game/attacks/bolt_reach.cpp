/*
 * Measures the free way ahead once per activation and stretches the bolt to fit it.
 */
#include "game/attacks/bolt_reach.h"

#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"

namespace rubble {

void BoltReach::OnEnable() {
  Transform& t = GetTransform();
  const auto hit = Physics::Raycast(t.Position(), t.Forward(), maxReach, layers::kDefaultQuery, QueryTriggers::Ignore);
  reach = hit ? hit->distance : maxReach;
  if (SceneObject* b = bolt.Get()) {
    // A hit at distance 50 with a mesh 100 long gives scale 0.5; a zero length would divide by
    // zero.
    const float s = boltLength > 0 ? reach / boltLength : 1.0f;
    b->GetTransform().SetLocalScale({1, 1, s});
  }
  if (SceneObject* f = flash.Get()) f->GetTransform().SetLocalPosition({0, 0, reach});
}

}  // namespace rubble
