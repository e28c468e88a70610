#pragma once
// Pools of scene objects: a fixed list of inactive copies of one template, filled once. Taking
// an instance takes the first inactive copy in creation order; when every copy is active
// nothing is taken. Copies return by deactivating themselves; the pool never grows and its
// copies are never destroyed.
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace rubble {

using ObjectPool = std::vector<Handle<SceneObject>>;

enum class PoolNaming {
  Keep,         ///< copies keep the template's name
  AppendIndex,  ///< the copy's index (0, 1, ...) is appended to its name
};

/// Appends count inactive copies of the template (at the root) to the pool.
void FillPool(ObjectPool& pool, const SceneObject& templateObject, int count, PoolNaming naming = PoolNaming::Keep);
/// The first copy, in creation order, that is not active; nullptr when all are in use or gone.
SceneObject* FirstInactive(const ObjectPool& pool);
/// Copies of the pool that are active right now.
int ActiveCount(const ObjectPool& pool);

}  // namespace rubble
