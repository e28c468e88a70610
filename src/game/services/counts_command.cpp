#include "game/services/counts_command.h"

#include <cstddef>
#include <map>
#include <string>

#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

#if defined(__SANITIZE_ADDRESS__)
#define RUBBLE_HEAP_FROM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUBBLE_HEAP_FROM_ASAN 1
#endif
#endif
#if defined(RUBBLE_HEAP_FROM_ASAN)
// From the sanitizer runtime (declared here: not every compiler ships its interface headers).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rubble {
namespace {

// Bytes the program has allocated and not freed: unlike the resident size, it does not move
// with the allocator's caches or, under the address sanitizer, its quarantine and shadow memory.
// -1 where the C library cannot say.
long long HeapBytes() {
#if defined(RUBBLE_HEAP_FROM_ASAN)
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long long>(m.uordblks + m.hblkhd);
#else
  return -1;
#endif
}

}  // namespace

void RegisterCountsCommand() {
  Automation::Register("counts", [](const Json&) -> Json {
    Engine& engine = Engine::Current();
    std::size_t objects = 0, active = 0, components = 0, keptObjects = 0, keptComponents = 0;
    std::map<std::string, std::size_t> tags;
    for (SceneObject* o : engine.AllObjects()) {
      std::size_t own = 0;
      for (const auto& c : o->Components())
        if (!c->IsDestroyed()) ++own;
      ++objects;
      if (o->ActiveInHierarchy()) ++active;
      components += own;
      ++tags[o->Tag()];
      const SceneObject* root = o;
      while (root->Parent()) root = root->Parent();
      if (root->KeepsAcrossScenes()) {
        ++keptObjects;
        keptComponents += own;
      }
    }
    Json tagCounts = Json::object();
    for (const auto& [tag, n] : tags) tagCounts[tag] = n;
    const PhysicsWorld* physics = engine.GetSystem<PhysicsWorld>();
    // What the renderer and the UI hold besides the scene objects: a soak compares these after
    // every load, since a leaked texture or mesh leaves the object counts unchanged.
    Json assets = {{"meshes", Mesh::LiveCount()}, {"materials", Material::LiveCount()}, {"heap_bytes", HeapBytes()}};
    if (const Renderer* r = engine.GetSystem<Renderer>()) {
      assets["textures"] = r->TextureCount();
      assets["texture_bytes"] = r->TextureBytes();
    }
    if (UiSystem* ui = UiSystem::Find()) {
      assets["ui_textures"] = ui->Textures().Count();
      assets["ui_texture_bytes"] = ui->Textures().Bytes();
    }
    return Json{{"objects", objects},
                {"active", active},
                {"components", components},
                {"physics", physics ? physics->ObjectCount() : 0},
                {"tags", std::move(tagCounts)},
                {"assets", std::move(assets)},
                {"kept", {{"objects", keptObjects}, {"components", keptComponents}}}};
  });
}

}  // namespace rubble
