#include "game/scenes/city/strike_attack.h"

#include <memory>

#include "game/scenes/setup/strike_setup.h"
#include "game/scenes/city/city_data.h"
#include "game/scenes/city/city_attacks.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "platform/audio/sound_source.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace rubble {

void AddCityStrikeAttacks(CityAttackContext& ctx) {
  if (!ctx.hud) return;
  StrikeScene scene;
  scene.engine = &ctx.engine;
  scene.templates = &ctx.templates;
  scene.cameraRig = &ctx.cameraRig;
  scene.padParent = ctx.cityRoot ? ctx.cityRoot : &ctx.templates;
  scene.hud = ctx.hud;
  scene.shineMat = std::make_shared<UiMaterial>(UiMaterial{"shine", Color{1.0f, 0.85f, 0.35f, 1}});
  // The same select click as the missile family's.
  if (SceneObject* missiles = ctx.cameraRig.FindChild("MissileLauncher"))
    if (SceneObject* click = missiles->FindChild("SelectSound")) scene.selectSound = click->GetComponent<SoundSource>();
  AddStrikeAttacks(scene, LoadStrikeSet(DataDir() / "attacks" / "strike.json"));
}

}  // namespace rubble
