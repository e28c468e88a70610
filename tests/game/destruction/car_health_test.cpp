// Cars: burning below full health, wrecked at 10 or less (frozen, black, gone 5 s later) and
// whole again when re-enabled.
#include "game/destruction/city_fixture.h"

namespace rubble::test {
namespace {

class CarHealthTest : public CityFixture {
 protected:
  // Plain pointers for the tests' convenience; the engine owns the objects behind them.
  struct Car {
    SceneObject* root = nullptr;
    SceneObject* fire = nullptr;
    CarHealth* health = nullptr;
    RigidBody* body = nullptr;
    MeshRenderer* renderer = nullptr;
  };

  // Builds a car with its mesh and fire as children. Both must exist before CarHealth is added,
  // because the callback points the component's fields at them.
  Car MakeCar(Vec3 at) {
    Car c;
    c.root = &engine.CreateObject("Car");
    c.root->SetTag("TrafficCar");
    c.root->GetTransform().SetPosition(at);
    c.root->AddComponent<BoxCollider>();
    c.body = &c.root->AddComponent<RigidBody>();
    // There is no ground in these tests, so a car with gravity on would fall as soon as frames
    // run.
    c.body->SetUseGravity(false);
    SceneObject& bodyMesh = engine.CreateObject("Body", c.root);
    c.renderer = &bodyMesh.AddComponent<MeshRenderer>(paint);
    c.fire = &engine.CreateObject("Fire", c.root);
    c.health = &c.root->AddConfigured<CarHealth>([&](CarHealth& h) {
      h.fire = *c.fire;
      h._renderer = *c.renderer;
    });
    return c;
  }

  // Shared by all cars of a test, so a car that coloured it directly would change the others too.
  std::shared_ptr<Material> paint = Material::Create(ShaderKind::Lit, "CarPaint");
};

TEST_F(CarHealthTest, StartsWholeWithFireHidden) {
  Car car = MakeCar({0, 0, 0});
  // The fire object is created active; it is hidden by the time this first frame ends.
  Frame();
  EXPECT_FALSE(car.fire->ActiveSelf());
  EXPECT_FLOAT_EQ(car.health->carHealth, 40);
  ASSERT_NE(car.health->material1, nullptr);
  EXPECT_NE(car.health->material1.get(), paint.get()) << "the car colours its own material";
  EXPECT_EQ(car.health->rigidBody.Get(), car.body);
}

TEST_F(CarHealthTest, FirstDamageShowsFireAndKeepsDriving) {
  Car car = MakeCar({0, 0, 0});
  Frame();
  // A hit of 0 leaves health at 40. The fire depends on health being below full, not on having
  // been hit.
  car.health->RecieveDamage(0);
  EXPECT_FALSE(car.fire->ActiveSelf()) << "at full health the fire stays hidden";
  car.health->RecieveDamage(1);
  EXPECT_FLOAT_EQ(car.health->carHealth, 39);
  EXPECT_TRUE(car.fire->ActiveSelf());
  EXPECT_FALSE(car.body->IsKinematic());
  EXPECT_FALSE(car.health->isDetroyed);
  EXPECT_EQ(car.health->material1->GetColor(), Color::White());
}

TEST_F(CarHealthTest, WreckAtTenFreezesBlackensAndRemovesAfterFiveSeconds) {
  Car car = MakeCar({0, 0, 0});
  Car other = MakeCar({5, 0, 0});
  Frame();
  car.health->RecieveDamage(1);
  // 40 - 1 - 29 = 10, which pins the limit as inclusive: 10 already wrecks the car.
  car.health->RecieveDamage(29);  // exactly 10 left
  EXPECT_TRUE(car.health->isDetroyed);
  EXPECT_TRUE(car.body->IsKinematic());
  EXPECT_EQ(car.health->material1->GetColor(), Color::Black());
  EXPECT_EQ(other.health->material1->GetColor(), Color::White()) << "only this car turns black";
  EXPECT_EQ(paint->GetColor(), Color::White());

  car.health->RecieveDamage(5);
  EXPECT_FLOAT_EQ(car.health->carHealth, 10) << "a wreck ignores damage";

  // 4.9 s and then 0.2 s more put the two checks on either side of the 5 s mark.
  engine.RunSeconds(4.9, kDt);
  EXPECT_TRUE(car.root->ActiveSelf());
  engine.RunSeconds(0.2, kDt);
  EXPECT_FALSE(car.root->ActiveSelf());
  EXPECT_TRUE(other.root->ActiveSelf());
}

TEST_F(CarHealthTest, WreckWaitsInGameTime) {
  Car car = MakeCar({0, 0, 0});
  Frame();
  car.health->RecieveDamage(40);
  // Ten seconds of frames at scale 0 add nothing to the wait, so the full 5 s are still due once
  // the scale is back at 1.
  Time::SetScale(0);
  engine.RunSeconds(10, kDt);
  EXPECT_TRUE(car.root->ActiveSelf());
  Time::SetScale(1);
  engine.RunSeconds(5.1, kDt);
  EXPECT_FALSE(car.root->ActiveSelf());
}

TEST_F(CarHealthTest, ReEnabledCarIsWhole) {
  Car car = MakeCar({0, 0, 0});
  Frame();
  // Leaves 5 health, below the limit, so the car is wrecked and then switched off after 5 s.
  car.health->RecieveDamage(35);
  engine.RunSeconds(5.1, kDt);
  ASSERT_FALSE(car.root->ActiveSelf());

  // Activation itself resets the car: the checks below run without a frame in between.
  car.root->SetActive(true);
  EXPECT_FALSE(car.health->isDetroyed);
  EXPECT_FLOAT_EQ(car.health->carHealth, 40);
  EXPECT_EQ(car.health->material1->GetColor(), Color::White());
  EXPECT_FALSE(car.body->IsKinematic());
  EXPECT_FALSE(car.fire->ActiveSelf());

  // Shows that damage counts from 40 again: the car drops to 39 and burns, but is not wrecked.
  car.health->RecieveDamage(1);
  EXPECT_TRUE(car.fire->ActiveSelf());
  EXPECT_FALSE(car.health->isDetroyed);
}

TEST_F(CarHealthTest, DisabledBeforeBurnEndsComesBackWithoutBeingRemoved) {
  Car car = MakeCar({0, 0, 0});
  Frame();
  car.health->RecieveDamage(40);
  // Stops 2 s into the 5 s wait. The 4 s after reactivation would bring an old routine to 6 s,
  // enough to switch the car off if it were still running.
  engine.RunSeconds(2, kDt);
  car.root->SetActive(false);
  car.root->SetActive(true);
  engine.RunSeconds(4, kDt);
  EXPECT_TRUE(car.root->ActiveSelf()) << "the old burn routine ended with the deactivation";
}

TEST_F(CarHealthTest, CopiedCarColoursItsOwnMaterial) {
  Car source = MakeCar({0, 0, 0});
  Frame();
  // Copied after the source has started, when material1 is already set. A copy that kept using
  // that material would blacken the source as well.
  SceneObject& copy = engine.Copy(*source.root);
  Frame();
  CarHealth* h = copy.GetComponent<CarHealth>();
  ASSERT_NE(h, nullptr);
  h->RecieveDamage(40);
  EXPECT_EQ(source.health->material1->GetColor(), Color::White());
  EXPECT_EQ(h->material1->GetColor(), Color::Black());
  // The copied component must refer to the fire below its own root, or damage to the copy would
  // light the source's fire.
  EXPECT_TRUE(h->fire->IsChildOf(copy));
}

}  // namespace
}  // namespace rubble::test
