/*
 * Gives automation a named view of the driving side of the game: the launcher that hands out
 * vehicles, the parts that move, aim and fire them, and the on-screen controls. Entries come in
 * three forms. A Field binds a string to a member, a Value runs a getter on a const object and
 * returns Json, and an Op runs an action on the live object. State that follows from play, such as
 * the selected attack or a gun's cooldown, is given as a Value, so changing it takes the matching
 * Op or real input.
 */
#include "game/vehicles/register.h"

#include <functional>
#include <string>

#include "game/vehicles/camera_behind_on_enable.h"
#include "game/vehicles/camera_clearance.h"
#include "game/vehicles/frame_rate_carry_on.h"
#include "game/vehicles/shell.h"
#include "game/vehicles/shell_launcher.h"
#include "game/vehicles/tankand_rpg.h"
#include "game/vehicles/turret_aim.h"
#include "game/vehicles/vehicle_drive.h"
#include "game/vehicles/vehicle_fire_button.h"
#include "game/vehicles/virtual_joystick.h"
#include "platform/audio/sound_source.h"
#include "platform/core/reflection.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"

namespace rubble {

// The compiler checks the member pointers but not the strings beside them. Renaming a member
// leaves its string as it was, and callers depend on the string.
void RegisterVehicleTypes() {
  auto launcher = Reflection::Register<TankandRPG>("TankandRPG");
  // SelectAttack needs an argument, so its ops are closures with the number built in; the exit op
  // passes -1, the same value selectedAttack holds when nothing is chosen.
  launcher.Field("mainAttacksBar", &TankandRPG::mainAttacksBar)
      .Field("variantsBar", &TankandRPG::variantsBar)
      .Field("tankExit", &TankandRPG::tankExit)
      .Field("crossButton", &TankandRPG::crossButton)
      .Field("attackButtons", &TankandRPG::attackButtons)
      .Field("attackPrefabs", &TankandRPG::attackPrefabs)
      .Field("spawnPoints", &TankandRPG::spawnPoints)
      .Field("mainCamera", &TankandRPG::mainCamera)
      .Field("selectSound", &TankandRPG::selectSound)
      .Field("tankController", &TankandRPG::tankController)
      .Field("rpgController", &TankandRPG::rpgController)
      .Field("attacks", &TankandRPG::attacks)
      .Value("selectedAttack", [](const TankandRPG& t) { return Json(t.selectedAttack); })
      .Op("Launch", &TankandRPG::Launch)
      .Op("IntializeAttacks", &TankandRPG::IntializeAttacks)
      .Op("SelectAttackExit", std::function<void(TankandRPG&)>([](TankandRPG& t) { t.SelectAttack(-1); }));
  // Adds SelectAttack0 for the tank and SelectAttack1 for the soldier. The index is captured by
  // value because the closures outlive the loop; a reference to i would dangle.
  for (int i = 0; i < 2; ++i)
    launcher.Op("SelectAttack" + std::to_string(i), std::function<void(TankandRPG&)>([i](TankandRPG& t) { t.SelectAttack(i); }));

  // forwardSpeed and position are worked out at the moment of reading, while throttle and steer
  // show the last step's input.
  Reflection::Register<VehicleDrive>("VehicleDrive")
      .Field("horizontalAxis", &VehicleDrive::horizontalAxis)
      .Field("verticalAxis", &VehicleDrive::verticalAxis)
      .Field("maxSpeed", &VehicleDrive::maxSpeed)
      .Field("reverseFactor", &VehicleDrive::reverseFactor)
      .Field("acceleration", &VehicleDrive::acceleration)
      .Field("turnSpeed", &VehicleDrive::turnSpeed)
      .Value("throttle", [](const VehicleDrive& d) { return Json(d.throttle); })
      .Value("steer", [](const VehicleDrive& d) { return Json(d.steer); })
      .Value("forwardSpeed", [](const VehicleDrive& d) { return Json(d.ForwardSpeed()); })
      .Value("position", [](const VehicleDrive& d) { return ToJson(d.GetTransform().Position()); })
      .Field("body", &VehicleDrive::body);

  // turnSpeed caps the turn per frame: 120 degrees per second over a 0.02 s frame allows 2.4
  // degrees.
  Reflection::Register<TurretAim>("TurretAim")
      .Field("aimCamera", &TurretAim::aimCamera)
      .Field("turnSpeed", &TurretAim::turnSpeed);

  Reflection::Register<Shell>("Shell")
      .Value("attackInfo",
             [](const Shell& s) {
               // hitPoint is set only by a contact that counts, just before hits goes up. A flight
               // that times out changes neither, so compare hits before trusting the point.
               return Json{{"damage", s.attackInfo.damage},
                           {"damageRadius", s.attackInfo.damageRadius},
                           {"hitPoint", ToJson(s.attackInfo.hitPoint)}};
             })
      .Field("lifeTime", &Shell::lifeTime)
      .Field("impact", &Shell::impact)
      .Field("shakeForce", &Shell::shakeForce)
      .Field("owner", &Shell::owner)
      .Value("hits", [](const Shell& s) { return Json(s.hits); });

  // This Fire op discards the success result; a rise in shotsFired tells whether a shell left.
  Reflection::Register<ShellLauncher>("ShellLauncher")
      .Field("shellPrefab", &ShellLauncher::shellPrefab)
      .Field("poolSize", &ShellLauncher::poolSize, kPoolSizeRange)
      .Field("fireRate", &ShellLauncher::fireRate)
      .Field("launchSpeed", &ShellLauncher::launchSpeed)
      .Field("muzzle", &ShellLauncher::muzzle)
      .Field("vehicle", &ShellLauncher::vehicle)
      .Field("aimCamera", &ShellLauncher::aimCamera)
      .Field("aimRange", &ShellLauncher::aimRange)
      .Field("muzzleFlash", &ShellLauncher::muzzleFlash)
      .Field("fireSound", &ShellLauncher::fireSound)
      .Field("shells", &ShellLauncher::shells)
      .Value("lastFireTime", [](const ShellLauncher& g) { return Json(g.lastFireTime); })
      .Value("shotsFired", [](const ShellLauncher& g) { return Json(g.shotsFired); })
      .Value("cooldown", [](const ShellLauncher& g) { return Json(g.Cooldown()); })
      .Op("Fire", &ShellLauncher::FirePressed);

  // The axis names must match those VehicleDrive reads, or the stick moves without steering
  // anything.
  Reflection::Register<VirtualJoystick>("VirtualJoystick")
      .Field("HorizontalAxisName", &VirtualJoystick::HorizontalAxisName)
      .Field("VerticalAxisName", &VirtualJoystick::VerticalAxisName)
      .Field("knob", &VirtualJoystick::knob)
      .Field("deadZone", &VirtualJoystick::deadZone)
      .Field("horizontal", &VirtualJoystick::horizontal)
      .Field("vertical", &VirtualJoystick::vertical)
      .Value("dragging", [](const VirtualJoystick& j) { return Json(j.dragging); })
      .Op("Release", &VirtualJoystick::Release);

  Reflection::Register<VehicleFireButton>("VehicleFireButton")
      .Field("launcher", &VehicleFireButton::launcher)
      .Op("Fire", &VehicleFireButton::Fire);

  Reflection::Register<CameraBehindOnEnable>("CameraBehindOnEnable");
  Reflection::Register<CameraClearance>("CameraClearance")
      .Field("from", &CameraClearance::from)
      .Field("radius", &CameraClearance::radius)
      .Field("minDistance", &CameraClearance::minDistance)
      .Field("pulledIn", &CameraClearance::pulledIn);
  Reflection::Register<FrameRateCarryOn>("FrameRateCarryOn").Field("framesCarried", &FrameRateCarryOn::framesCarried);
}

}  // namespace rubble
