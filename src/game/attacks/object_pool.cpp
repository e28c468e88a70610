/*
 * Fills a list of handles with deactivated copies and searches it from the front, counting a
 * handle whose object is gone as neither free nor active.
 */
#include "game/attacks/object_pool.h"

#include "platform/core/engine.h"

namespace rubble {

void FillPool(ObjectPool& pool, const SceneObject& templateObject, int count, PoolNaming naming) {
  Engine& engine = Engine::Current();
  for (int i = 0; i < count; ++i) {
    SceneObject& copy = engine.Copy(templateObject);
    // i restarts at 0 on each call, so filling one pool twice repeats the suffixes.
    if (naming == PoolNaming::AppendIndex) copy.SetName(copy.Name() + std::to_string(i));
    copy.SetActive(false);
    pool.emplace_back(&copy);
  }
}

SceneObject* FirstInactive(const ObjectPool& pool) {
  for (const auto& h : pool)
    if (SceneObject* o = h.Get(); o && !o->ActiveSelf()) return o;
  return nullptr;
}

int ActiveCount(const ObjectPool& pool) {
  int n = 0;
  for (const auto& h : pool)
    if (SceneObject* o = h.Get(); o && o->ActiveSelf()) ++n;
  return n;
}

}  // namespace rubble
