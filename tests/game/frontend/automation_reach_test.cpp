// Everything a player can see or do is reachable through the automation protocol: every
// component on every object of every scene has a registered type, so scripts can read its
// fields and call its operations by name.
#include "frontend_fixture.h"

#include <set>
#include <typeinfo>

namespace rubble {
namespace {

using test::FrontEndTest;

class AutomationReach : public FrontEndTest {};

TEST_F(AutomationReach, EveryComponentOfEverySceneHasARegisteredType) {
  Install();
  std::set<std::string> unregistered;
  for (const std::string& scene : engine.Scenes().Names()) {
    ASSERT_TRUE(engine.Scenes().Load(scene));
    engine.RunFrames(2, kDt);
    for (SceneObject* o : engine.AllObjects())
      for (const auto& c : o->Components())
        if (!c->IsDestroyed() && !Reflection::Of(*c)) unregistered.insert(scene + ": " + typeid(*c).name() + " on " + o->Path());
  }
  for (const std::string& u : unregistered) ADD_FAILURE() << u;
}

}  // namespace
}  // namespace rubble
