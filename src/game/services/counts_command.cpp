#include "game/services/counts_command.h"

#include <map>
#include <string>

#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace rubble {

void RegisterCountsCommand() {
  Automation::Register("counts", [](const Json&) -> Json {
    Engine& engine = Engine::Current();
    std::size_t objects = 0, active = 0, components = 0;
    std::map<std::string, std::size_t> tags;
    for (SceneObject* o : engine.AllObjects()) {
      ++objects;
      if (o->ActiveInHierarchy()) ++active;
      for (const auto& c : o->Components())
        if (!c->IsDestroyed()) ++components;
      ++tags[o->Tag()];
    }
    Json tagCounts = Json::object();
    for (const auto& [tag, n] : tags) tagCounts[tag] = n;
    const PhysicsWorld* physics = engine.GetSystem<PhysicsWorld>();
    return Json{{"objects", objects},
                {"active", active},
                {"components", components},
                {"physics", physics ? physics->ObjectCount() : 0},
                {"tags", std::move(tagCounts)}};
  });
}

}  // namespace rubble
