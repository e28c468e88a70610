#pragma once
// A small gameplay scene with the ground attack wired as a city wires it: the real gameplay
// screen (attack bar, sound controller, coin counter), a camera rig with the main camera, a
// ground, one spawn point at the origin facing +z, the launcher from BuildTankAttack, and
// builders for building pieces of city size. The ground-attack slot is bought.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/camera/camera_effect.h"
#include "game/camera/camera_shake.h"
#include "game/core/attack_type.h"
#include "game/core/game_fixture.h"
#include "game/core/sound_controller.h"
#include "game/destruction/destruction.h"
#include "game/scenes/gameplay/gameplay_hud.h"
#include "game/touch/touchpad.h"
#include "game/vehicles/register.h"
#include "game/vehicles/shell_launcher.h"
#include "game/scenes/setup/tank_setup.h"
#include "game/vehicles/tankand_rpg.h"
#include "game/vehicles/vehicle_drive.h"
#include "game/vehicles/virtual_joystick.h"
#include "platform/core/random.h"
#include "platform/input/input_system.h"
#include "platform/input/virtual_axis.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"

namespace rubble::test {

class VehicleTest : public GameTest {
 protected:
  static constexpr double kDt = 1.0 / 60.0;
  /// City piece size (width, height, depth).
  static constexpr float kPiece = 4.0f, kFloor = 3.5f;

  VehicleTest() {
    Random::InitState(7);
    VirtualAxes::Clear();
    Touchpad::fire.Clear();
    Touchpad::tapCapture.Clear();
    Touchpad::isBeingDrag = false;
    CameraEffect::cameraShaker.Reset();
    CameraShake::cameraController.Reset();
    RegisterVehicleTypes();
    PhysicsWorld::Install(engine);
    UiSystem::Ensure();
  }
  ~VehicleTest() override {
    VirtualAxes::Clear();
    Touchpad::fire.Clear();
    Touchpad::tapCapture.Clear();
    Touchpad::isBeingDrag = false;
    Time::SetScale(1);
  }

  /// Builds the scene; the player's machine is chosen before.
  void Build() {
    store.SetInt("AttackStatus6", 1);  // the lock over the ground attack is bought
    SceneObject& ground = engine.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({400, 1, 400});

    rig = &engine.CreateObject("CameraRig");
    SceneObject& main = engine.CreateObject("MainCamera", rig);
    main.SetTag("MainCamera");
    main.GetTransform().SetPosition({-40, 40, 0});
    mainCamera = &main.AddComponent<Camera>();

    templates = &engine.CreateObject("Templates");
    templates->SetActive(false);
    SceneObject& points = engine.CreateObject("Spawns");
    spawn = MakeSpawnPoints(engine, points, {{0, 0.3f, 0}}, {0, 0.3f, 50});

    SceneObject& launcherObject = CreateTankLauncher(engine);
    HudOptions o;
    o.attackNames = {"Missile", "Rockets", "Heavy", "Meteors", "Spaceship", "Helicopter", "Lightning", "Tank", "Aircraft"};
    o.launchers.resize(kTankAttackIndex + 1);
    o.launchers[kTankAttackIndex] = launcherObject;
    o.startCountdown = false;
    o.totallBuildings = 1000;  // no demolition here ends the level
    hud = BuildGameplayHud(engine, o);
    BuildTankAttack(engine, {launcherObject, *templates, *rig, spawn, hud});
    launcher = launcherObject.GetComponent<TankandRPG>();
    engine.Tick(kDt);
  }

  /// Presses the attack bar's ground-attack button, then a type button (0 tank, 1 soldier).
  void Choose(int type) {
    if (AttackType::selectedAttackType != kTankAttackIndex) {
      ASSERT_TRUE(hud.attackButtons[kTankAttackIndex]->GetComponent<Button>()->Press());
    }
    SceneObject* button = launcher->attackButtons[static_cast<std::size_t>(type)].Get();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->GetComponent<Button>()->Press());
    engine.Tick(kDt);
  }

  SceneObject* Copy(int type) const {
    return static_cast<std::size_t>(type) < launcher->attacks.size() ? launcher->attacks[static_cast<std::size_t>(type)].Get()
                                                                     : nullptr;
  }
  SceneObject& Body(int type) const { return *Copy(type)->FindChild("Body"); }
  SceneObject& Screen(const char* path) const { return *engine.FindByPath(path); }
  bool Shown(const Handle<SceneObject>& o) const { return o.Get() && o->ActiveInHierarchy(); }
  bool Shown(const char* path) const { return Screen(path).ActiveInHierarchy(); }

  /// A building of columns x rows x floors city-size pieces whose near face is at z = nearZ,
  /// centred on x = 0. Pieces are kinematic until the building is hit.
  Destruction& MakeBuilding(float nearZ, int columns, int rows, int floors) {
    SceneObject& root = engine.CreateObject("Building");
    root.GetTransform().SetPosition({0, 0, nearZ + rows * kPiece * 0.5f});
    for (int x = 0; x < columns; ++x)
      for (int z = 0; z < rows; ++z)
        for (int y = 0; y < floors; ++y) {
          SceneObject& piece = engine.CreateObject("Piece", &root);
          piece.GetTransform().SetPosition({(static_cast<float>(x) - (columns - 1) * 0.5f) * kPiece,
                                            kFloor * (static_cast<float>(y) + 0.5f), nearZ + kPiece * (static_cast<float>(z) + 0.5f)});
          piece.SetTag("Building");
          piece.SetLayer(Destruction::kPieceLayer);
          piece.AddComponent<BoxCollider>().SetSize({kPiece, kFloor, kPiece});
          RigidBody& rb = piece.AddComponent<RigidBody>();
          rb.SetMass(2);
          rb.SetKinematic(true);
        }
    return root.AddConfigured<Destruction>([](Destruction& d) { d.Health = 300; });
  }

  /// The joystick of the shown controls (scripts hold a value in its fields).
  VirtualJoystick& Stick(const char* controls = "TankControls") const {
    return *Screen((std::string("TankCanvas/") + controls + "/Joystick").c_str()).GetComponent<VirtualJoystick>();
  }

  void Run(double seconds) { engine.RunSeconds(seconds, kDt); }

  SceneObject* rig = nullptr;
  Camera* mainCamera = nullptr;
  SceneObject* templates = nullptr;
  std::vector<Handle<SceneObject>> spawn;
  GameplayHud hud;
  TankandRPG* launcher = nullptr;
};

}  // namespace rubble::test
