#include "game/scenes/city/strike_attack.h"

#include <memory>
#include <string>

#include "game/attacks/aircraft_launcher.h"
#include "game/scenes/setup/strike_setup.h"
#include "game/scenes/city/city_data.h"
#include "game/scenes/city/city_attacks.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/math/quat.h"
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
  PutHelicopterPadsInView(ctx);
}

void PutHelicopterPadsInView(CityAttackContext& ctx) {
  SceneObject* launcherObject = ctx.cameraRig.FindChild("HelicopterLauncher");
  auto* launcher = launcherObject ? launcherObject->GetComponent<AircraftLauncher>() : nullptr;
  if (!launcher) return;
  // A helicopter halts and fires as soon as it is within range of its target, and from the pads
  // round the city it always was: it fired from off the screen. Its pads ride with the camera
  // instead, a little above the middle of the view and near enough to be seen, so it hovers in
  // sight while it fires. The turns off the view's axis stay inside a portrait screen's width.
  SceneObject& pads = ctx.engine.CreateObject("HelicopterPads", &ctx.cameraRig);
  const Transform& eye = ctx.mainCamera.GetTransform();
  const Vec3 from = eye.LocalPosition();
  const Quat look = eye.LocalRotation();
  launcher->launchPads.clear();
  for (const float yaw : {-9.0f, 0.0f, 9.0f}) {
    SceneObject& pad = ctx.engine.CreateObject("HelicopterPad" + std::to_string(launcher->launchPads.size()), &pads);
    pad.GetTransform().SetLocalPosition(from + look * (Quat::Euler(-8, yaw, 0) * Vec3::Forward()) * kHelicopterViewDistance);
    launcher->launchPads.emplace_back(&pad);
  }
}

}  // namespace rubble
