// Driving the ground attack's vehicles: the on-screen joystick under a finger and the keyboard
// both steer the tank, the soldier walks, standing building pieces stop the tank and loose ones
// are pushed aside.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "platform/input/input.h"
#include "platform/input/input_driver.h"
#include "game/camera/third_person_camera.h"
#include "platform/math/bounds.h"
#include "vehicle_fixture.h"

namespace rubble::test {
namespace {

// Builds the scene once per test, on top of the helpers from VehicleTest. A test picks its vehicle
// with Choose before it reads a body or moves a stick.
class Driving : public VehicleTest {
 protected:
  Driving() { Build(); }

  Vec3 BodyPosition(int type) const { return Body(type).GetTransform().Position(); }
  // Runs a layout pass first so the rectangle is current even when the controls have only just
  // been shown. The UI system must already exist, as the result of Find is dereferenced unchecked.
  Vec2 StickCentre(const char* controls = "TankControls") {
    UiSystem& ui = *UiSystem::Find();
    ui.Layout();
    return ui.ScreenRect(Stick(controls).Object()).Center();
  }
  // Half the width of the stick's rectangle. It runs no layout itself, so call StickCentre first.
  float StickRadius() {
    UiSystem& ui = *UiSystem::Find();
    return ui.ScreenRect(Stick().Object()).w * 0.5f;
  }
};

TEST_F(Driving, JoystickUnderAFingerDrivesForwardAndStopsOnRelease) {
  Choose(TankandRPG::kTank);
  const Vec2 c = StickCentre();
  drive::FingerDown(3, c);
  engine.Tick(kDt);
  // Screen y grows downward, so pushing up means a negative offset. A full radius from the centre
  // gives an axis value of exactly 1.
  drive::FingerMove(3, c + Vec2(0, -StickRadius()));  // knob pushed to the top
  engine.Tick(kDt);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
  Run(2.0);
  const Vec3 moved = BodyPosition(TankandRPG::kTank);
  EXPECT_GT(moved.z, 8) << "the spawn faces +z";
  EXPECT_NEAR(moved.x, 0, 0.3f) << "a straight stick drives straight";
  auto* driveComponent = Body(TankandRPG::kTank).GetComponent<VehicleDrive>();
  EXPECT_NEAR(driveComponent->ForwardSpeed(), driveComponent->maxSpeed, 0.5f) << "machine 1 at full throttle";

  drive::FingerUp(3, c + Vec2(0, -StickRadius()));
  engine.Tick(kDt);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  Run(2.0);
  EXPECT_NEAR(driveComponent->ForwardSpeed(), 0, 0.2f) << "no throttle: it comes to rest";
}

TEST_F(Driving, JoystickSidewaysTurnsTheTank) {
  Choose(TankandRPG::kTank);
  Stick().horizontal = 1;
  Run(1.0);
  const Vec3 heading = Body(TankandRPG::kTank).GetTransform().Forward();
  // The angle is measured from +z toward +x, so a right turn is positive. After one second at full
  // stick it should equal turnSpeed in degrees, give or take 8.
  const float yaw = std::atan2(heading.x, heading.z) * kRadToDeg;
  EXPECT_NEAR(yaw, Body(TankandRPG::kTank).GetComponent<VehicleDrive>()->turnSpeed * 1.0f, 8) << "turns right at its rate";
}

TEST_F(Driving, KeyboardDrivesTheSameAxes) {
  Choose(TankandRPG::kTank);
  drive::KeyDown(Key::W);
  Run(1.5);
  drive::KeyUp(Key::W);
  EXPECT_GT(BodyPosition(TankandRPG::kTank).z, 4);
  // Taken as W is let go, when the tank may still be rolling. The two seconds of reverse have to
  // stop it and bring it back past this point.
  const float z = BodyPosition(TankandRPG::kTank).z;
  drive::KeyDown(Key::Down);
  Run(2.0);
  drive::KeyUp(Key::Down);
  EXPECT_LT(BodyPosition(TankandRPG::kTank).z, z) << "the down arrow backs up";
}

// W or the up arrow held drives the tank as briskly as the joystick pushed all the way: the
// same top speed, and the same ground covered in the first seconds.
TEST_F(Driving, ForwardKeyDrivesAsBrisklyAsTheJoystick) {
  // Speed after three seconds, and the distance covered in the first one.
  struct Run3 {
    float speed, distance;
  };
  // Runs one full drive from the spawn: choose the tank, hold the control for three seconds, let
  // go, then leave through the exit button. Leaving puts the tank back, so the joystick and key
  // runs start from the same place and can be compared.
  auto drive = [&](auto press, auto release) {
    Choose(TankandRPG::kTank);
    const float z0 = BodyPosition(TankandRPG::kTank).z;
    press();
    Run(1.0);
    const float early = BodyPosition(TankandRPG::kTank).z - z0;
    Run(2.0);
    const Run3 r{Body(TankandRPG::kTank).GetComponent<VehicleDrive>()->ForwardSpeed(), early};
    release();
    EXPECT_TRUE(Screen("TankCanvas/TankExit").GetComponent<Button>()->Press());  // back to its spawn
    engine.Tick(kDt);
    return r;
  };
  const Run3 stick = drive([&] { Stick().vertical = 1; }, [&] { Stick().vertical = 0; });
  for (const Key k : {Key::W, Key::Up}) {
    // The local variable named drive does not hide the namespace here: a name in front of :: is
    // looked up only among namespaces and types.
    const Run3 key = drive([&] { drive::KeyDown(k); }, [&] { drive::KeyUp(k); });
    // The top speed must match within 5 percent either way, while the early distance only has a
    // lower limit of 90 percent of the joystick's.
    EXPECT_NEAR(key.speed, stick.speed, 0.05f * stick.speed) << static_cast<int>(k);
    EXPECT_GT(key.distance, 0.9f * stick.distance) << static_cast<int>(k);
    std::printf("tank after 1 s: joystick %.2f, key %.2f units; top speed %.2f / %.2f\n", stick.distance, key.distance,
                stick.speed, key.speed);
  }
}

// Driving down a street between buildings with the view swung to the side: the vehicle camera
// and the corners of its near plane stay outside every building (it showed their insides).
TEST_F(Driving, CameraStaysOutOfTheBuildingsAlongAStreet) {
  // The box of each building, kept so that the camera points can be tested against them without
  // asking the physics world.
  std::vector<Bounds> blocks;
  for (const float side : {-1.0f, 1.0f})
    for (int i = 0; i < 8; ++i) {
      SceneObject& b = engine.CreateObject("Block");
      const Vec3 size{8, 14, 9};
      // The blocks are 8 wide and centred at x = 4.5 + 4 = 8.5 on either side, so their inner
      // faces stand at -4.5 and 4.5 and leave a street 9 wide. Along z they are 9 deep and 10
      // apart, which leaves gaps of 1.
      b.GetTransform().SetPosition({side * (4.5f + size.x * 0.5f), size.y * 0.5f, 6 + 10.0f * static_cast<float>(i)});
      b.SetLayer(Destruction::kPieceLayer);
      b.AddComponent<BoxCollider>().SetSize(size);
      blocks.emplace_back(b.GetTransform().Position(), size);
    }
  {
    // The street ends at a wall the vehicle drives into.
    SceneObject& b = engine.CreateObject("Wall");
    const Vec3 size{9, 14, 8};
    // The wall is 9 wide, so it fills the street from side to side, from z = 20 to z = 28.
    b.GetTransform().SetPosition({0, size.y * 0.5f, 24});
    b.SetLayer(Destruction::kPieceLayer);
    b.AddComponent<BoxCollider>().SetSize(size);
    blocks.emplace_back(b.GetTransform().Position(), size);
  }
  for (const int type : {TankandRPG::kTank, TankandRPG::kSoldier}) {
    SCOPED_TRACE(type == TankandRPG::kTank ? "tank" : "soldier");
    Choose(type);
    SceneObject* cameraObject = Copy(type)->FindChild("Camera");
    ASSERT_NE(cameraObject, nullptr);
    auto* orbit = cameraObject->GetComponent<ThirdPersonCamera>();
    Stick(type == TankandRPG::kTank ? "TankControls" : "RpgControls").vertical = 1;
    int inside = 0, frames = 0;
    for (const float swing : {70.0f, 110.0f, 150.0f, 180.0f, 210.0f, 250.0f, 290.0f}) {
      // The angle is changed at once while the vehicle keeps driving, so the camera has to cope
      // with sudden swings as well as with the wall ahead.
      orbit->cameraTranslation = swing;  // the view turned toward one side of the street
      for (int f = 0; f < 40; ++f, ++frames) {
        engine.Tick(kDt);
        const Camera* cam = cameraObject->GetComponent<Camera>();
        const Transform& t = cameraObject->GetTransform();
        // Half the height and half the width of the near plane, for a 16:9 view. With a field of
        // view of 60 degrees and a near plane at 0.3, h is about 0.17 and w about 0.31.
        const float h = cam->nearClipPlane * std::tan(cam->fieldOfView * 0.5f * kDegToRad), w = h * 16.0f / 9.0f;
        const Vec3 centre = t.Position() + t.Forward() * cam->nearClipPlane;
        for (const Vec3 p : {t.Position(), centre + t.Right() * w + t.Up() * h, centre - t.Right() * w + t.Up() * h,
                             centre + t.Right() * w - t.Up() * h, centre - t.Right() * w - t.Up() * h})
          for (const Bounds& b : blocks)
            if (b.Contains(p)) {
              // The break counts a point once even if two boxes contain it. With 5 points a frame
              // and 7 * 40 = 280 frames, a vehicle could reach 1400 at most.
              ++inside;
              break;
            }
      }
    }
    EXPECT_EQ(inside, 0) << inside << " camera points inside a building over " << frames << " frames";
    // The stick is let go and the vehicle left before the next one is chosen; the tank and the
    // soldier have different exit buttons.
    Stick(type == TankandRPG::kTank ? "TankControls" : "RpgControls").vertical = 0;
    ASSERT_TRUE(Screen(type == TankandRPG::kTank ? "TankCanvas/TankExit" : "TankCanvas/CrossButton")
                    .GetComponent<Button>()
                    ->Press());
    engine.Tick(kDt);
  }
}

// Only the chosen vehicle's controls are shown, so the soldier's stick has its axes registered and
// the tank's does not.
TEST_F(Driving, SoldierWalksWithItsOwnJoystickOnly) {
  Choose(TankandRPG::kSoldier);
  Stick("RpgControls").vertical = 1;
  Run(1.5);
  const Vec3 p = BodyPosition(TankandRPG::kSoldier);
  EXPECT_GT(p.z, 3);
  EXPECT_LT(p.z, 9) << "walking pace, not a tank's";
  EXPECT_FALSE(Stick("TankControls").verticalAxis.Registered()) << "hidden controls publish nothing";
}

TEST_F(Driving, StandingPiecesStopTheTank) {
  MakeBuilding(14, 3, 2, 2);
  Choose(TankandRPG::kTank);
  Stick().vertical = 1;
  Run(5.0);
  // The body position is the middle of the hull, so the nose is 2.2 further on. The limits of 12.0
  // and 14.3 for the nose mean a centre between 9.8 and 12.1.
  const float halfLength = 4.4f * 0.5f;  // machine 1's hull
  const float nose = BodyPosition(TankandRPG::kTank).z + halfLength;
  EXPECT_LT(nose, 14.3f) << "the nose stays at the wall";
  EXPECT_GT(nose, 12.0f) << "it drove up to it";
  for (RigidBody* rb : engine.FindAll<RigidBody>()) {
    // The tank has a rigid body too, so the tag picks out the building pieces. A piece that still
    // stands is kinematic; a broken one would not be.
    if (rb->Object().CompareTag("Building")) {
      EXPECT_TRUE(rb->IsKinematic()) << "driving into a building does not break it";
    }
  }
}

TEST_F(Driving, LoosePiecesArePushedAside) {
  SceneObject& piece = engine.CreateObject("Loose");
  piece.SetTag("Destroyed");
  // Half its height above the ground, so the piece rests on the road in the tank's path.
  piece.GetTransform().SetPosition({0, kFloor * 0.5f, 12});
  piece.AddComponent<BoxCollider>().SetSize({kPiece, kFloor, kPiece});
  piece.AddComponent<RigidBody>().SetMass(2);
  Choose(TankandRPG::kTank);
  Stick().vertical = 1;
  Run(4.0);
  EXPECT_GT(BodyPosition(TankandRPG::kTank).z, 16) << "the tank went on through";
  const Vec3 p = piece.GetTransform().Position();
  // The piece may go either way: ahead, past z = 14 from its start at 12, or more than 2 to one
  // side.
  EXPECT_TRUE(p.z > 14 || std::fabs(p.x) > 2) << "the piece was shoved out of the way";
}

}  // namespace
}  // namespace rubble::test
