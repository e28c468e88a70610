/*
 * Describes three destruction components to Reflection: the building supports, the breakable
 * object and the car. Members bound with Field are exposed directly, whereas Value entries build
 * JSON from containers or counts, so a caller sees sizes and names instead of the objects
 * themselves. One operation, Break, is bound straight to the member function.
 */
#include "game/destruction/register.h"

#include "game/destruction/building_supports.h"
#include "game/destruction/car_health.h"
#include "game/destruction/destruction.h"
#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_source.h"
#include "platform/core/reflection.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace rubble {

void RegisterDestructionTypes() {
  Reflection::Register<BuildingSupports>("BuildingSupports")
      .Value("released", [](const BuildingSupports& b) { return Json(b.released); })  // a count: read-only
      .Value("pieces", [](const BuildingSupports& b) { return Json(static_cast<double>(b.pieces.size())); });
  Reflection::Register<Destruction>("Destruction")
      .Field("Health", &Destruction::Health)
      .Field("together", &Destruction::together)
      .Field("startBroken", &Destruction::startBroken)
      .Field("breakOnNoSupports", &Destruction::breakOnNoSupports)
      .Field("raycastLength", &Destruction::raycastLength)
      .Field("soundOnBreak", &Destruction::soundOnBreak)
      .Value("clips",
             [](const Destruction& d) {
               Json names = Json::array();
               // An empty clip slot is written as null instead of being skipped, so entry i of the
               // result still matches clips[i]. With no clips the result is an empty array.
               for (const auto& c : d.clips) names.push_back(c ? Json(c->Name()) : Json(nullptr));
               return names;
             })
      .Field("particlesOnBreak", &Destruction::particlesOnBreak)
      .Field("destParticles", &Destruction::destParticles)
      .Field("src", &Destruction::src)
      .Field("psys", &Destruction::psys)
      .Value("rigids", [](const Destruction& d) { return Json(static_cast<int>(d.rigids.size())); })
      .Field("isDestroyed", &Destruction::isDestroyed)
      .Op("Break", &Destruction::Break);

  // The strings repeat the member names letter for letter, isDetroyed included, so a client has to
  // use that spelling.
  Reflection::Register<CarHealth>("CarHealth")
      .Field("carHealth", &CarHealth::carHealth)
      .Field("fire", &CarHealth::fire)
      .Field("_renderer", &CarHealth::_renderer)
      .Field("isDetroyed", &CarHealth::isDetroyed)
      .Field("rigidBody", &CarHealth::rigidBody);
}

}  // namespace rubble
