#include "game/game.h"

#include "game/scenes/demo_scene.h"
#include "platform/core/engine.h"

namespace rubble {

void RegisterGameTypes() { RegisterDemoTypes(); }

void InstallGame(Engine& engine, const GameOptions& /*options*/) {
  engine.Scenes().Register("Demo", BuildDemoScene);
}

}  // namespace rubble
