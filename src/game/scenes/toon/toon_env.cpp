/*
 * Ties the shared city builder to the toon style and registers the pair as a scene.
 */
#include "game/scenes/toon/toon_env.h"

#include "game/scenes/city/city_style.h"
#include "platform/core/engine.h"

namespace rubble {

void BuildToonEnv(Engine& engine) { BuildCity(engine, ToonStyle()); }

void RegisterToonEnvScene(SceneManager& scenes) { scenes.Register(kToonEnvScene, BuildToonEnv); }

}  // namespace rubble
