// The vehicles' guns through the whole chain: the on-screen fire button reaches the driven
// copy's gun, its shell flies, touches a building and knocks out the pieces around the point
// it touched, which pays coins; the gun waits its machine's fire rate; its own vehicle is
// never hit.
#include <gtest/gtest.h>

#include "game/core/player_store.h"
#include "game/destruction/car_health.h"
#include "game/vehicles/shell.h"
#include "platform/input/input_driver.h"
#include "vehicle_fixture.h"

namespace rubble::test {
namespace {

// The scene is built without a driven vehicle. Each test picks one with Choose before it fires, as
// Gun needs the copy that this creates.
class Shooting : public VehicleTest {
 protected:
  Shooting() { Build(); }

  // Finds the button by its path under the chosen controls, so the press takes the same way as a
  // player's. The result is that of the press itself; whether a shell left is read from
  // shotsFired.
  bool PressFire(const char* controls = "TankControls") {
    return Screen((std::string("TankCanvas/") + controls + "/FireButton").c_str()).GetComponent<Button>()->Press();
  }
  // Inactive objects are included, so the gun can still be read after its vehicle has been hidden.
  // The copy must exist, since its pointer is followed unchecked.
  ShellLauncher& Gun(int type) const { return *Copy(type)->GetComponentInChildren<ShellLauncher>(Inactive::Include); }
  /// The hit point of the shell that struck, or nothing.
  const Shell* StruckShell(int type) const {
    // Gives the first shell in the gun's list that has touched something, or null if none has. A
    // shell is read after its flight, so it must still be in the list then.
    for (const auto& s : Gun(type).shells)
      if (const Shell* shell = s->GetComponent<Shell>(); shell && shell->hits > 0) return shell;
    return nullptr;
  }
};

TEST_F(Shooting, TankShellKnocksOutPiecesAroundItsContactPointAndPaysCoins) {
  Destruction& building = MakeBuilding(24, 3, 2, 3);
  Choose(TankandRPG::kTank);
  Run(0.5);  // the turret settles on the view
  // Coins are compared with this starting amount, so the test does not depend on what the store
  // held before.
  const int coins = PlayerStore::GetCoins();
  ASSERT_TRUE(PressFire());
  EXPECT_EQ(Gun(TankandRPG::kTank).shotsFired, 1);
  Run(1.0);

  const Shell* shell = StruckShell(TankandRPG::kTank);
  ASSERT_NE(shell, nullptr) << "the shell touched something";
  const Vec3 hit = shell->attackInfo.hitPoint;
  EXPECT_NEAR(hit.z, 24, 0.8f) << "on the building's near face";
  EXPECT_NEAR(hit.x, 0, 0.8f) << "straight ahead";
  // Counts the two sides of the damage limit. A kinematic piece is still held in the building. The
  // far group starts 4 beyond the radius, which leaves out pieces near the edge that may go either
  // way.
  int loose = 0, farAndHeld = 0;
  for (SceneObject* piece : building.Object().Children()) {
    const RigidBody* rb = piece->GetComponent<RigidBody>();
    const float d = Vec3::Distance(piece->GetTransform().Position(), hit);
    if (!rb->IsKinematic()) ++loose;
    if (d > shell->attackInfo.damageRadius + 4 && rb->IsKinematic()) ++farAndHeld;
  }
  EXPECT_GT(loose, 0) << "pieces near the contact point came loose";
  EXPECT_GT(farAndHeld, 0) << "pieces far from it stay";
  // One shell takes 40 from a health of 300, leaving 260, and the coins are paid for those same 40
  // points.
  EXPECT_FLOAT_EQ(building.Health, 300 - 40);
  EXPECT_EQ(PlayerStore::GetCoins(), coins + 40 * Destruction::kCoinsPerDamage);
}

TEST_F(Shooting, ShellHitOnACarGoesToItsCarHealth) {
  SceneObject& car = engine.CreateObject("Car");
  car.SetTag("TrafficCar");
  // The box is 2.8 high with its centre at 1.4, so it stands on the ground. It is 5 long around z
  // 20, so the shell meets its near face at 17.5.
  car.GetTransform().SetPosition({0, 1.4f, 20});
  car.AddComponent<BoxCollider>().SetSize({2.5f, 2.8f, 5});  // a van
  car.AddComponent<RigidBody>().SetMass(800);
  CarHealth& health = car.AddComponent<CarHealth>();
  Choose(TankandRPG::kTank);
  Run(0.5);
  ASSERT_TRUE(PressFire());
  Run(1.0);
  // Exactly one hit of 40. A shell that counted its contact twice would take 80 and fail here.
  EXPECT_FLOAT_EQ(health.carHealth, CarHealth::kFullHealth - 40);
}

TEST_F(Shooting, SoldierRocketDamagesTheBuildingToo) {
  Destruction& building = MakeBuilding(12, 3, 1, 2);
  Choose(TankandRPG::kSoldier);
  Run(0.5);
  ASSERT_TRUE(PressFire("RpgControls"));
  Run(1.0);
  ASSERT_NE(StruckShell(TankandRPG::kSoldier), nullptr);
  EXPECT_LT(building.Health, 300);
}

// With a wait of 0.7 s the press at 0.5 s must do nothing and the one at 0.75 s must fire. The
// refused press must not restart the wait, or the third would come only 0.25 s into it.
TEST_F(Shooting, GunWaitsItsMachinesFireRate) {
  Choose(TankandRPG::kTank);
  ShellLauncher& gun = Gun(TankandRPG::kTank);
  EXPECT_FLOAT_EQ(gun.fireRate, 0.7f) << "machine 1 of data/machines.json";
  ASSERT_TRUE(PressFire());
  Run(0.5);
  PressFire();
  EXPECT_EQ(gun.shotsFired, 1) << "still cooling down";
  Run(0.25);
  PressFire();
  EXPECT_EQ(gun.shotsFired, 2);
}

TEST_F(Shooting, NothingFiresWhileNoVehicleIsDriven) {
  Choose(TankandRPG::kTank);
  // Leaving hides the tank and its controls. The result of the press is not checked; what matters
  // is that no shell is counted.
  launcher->SelectAttack(-1);
  PressFire();
  EXPECT_EQ(Gun(TankandRPG::kTank).shotsFired, 0);
}

TEST_F(Shooting, SpaceKeyFiresOnDesktop) {
  Choose(TankandRPG::kTank);
  // The key takes the place of the on-screen button and must give one shot for one press.
  drive::KeyPress(engine, Key::Space, kDt);
  EXPECT_EQ(Gun(TankandRPG::kTank).shotsFired, 1);
}

// The tank is moving the same way as its shell and could touch it at the muzzle. No shell may
// report a hit, and a speed still above 5 shows that firing did not push the tank back.
TEST_F(Shooting, ShellFiredWhileDrivingForwardDoesNotHitItsOwnTank) {
  Choose(TankandRPG::kTank);
  Stick().vertical = 1;
  Run(1.5);
  ASSERT_TRUE(PressFire());
  Run(0.5);
  EXPECT_EQ(StruckShell(TankandRPG::kTank), nullptr) << "open road ahead: nothing to touch";
  EXPECT_GT(Body(TankandRPG::kTank).GetComponent<VehicleDrive>()->ForwardSpeed(), 5) << "the tank was not knocked back";
}

}  // namespace
}  // namespace rubble::test
