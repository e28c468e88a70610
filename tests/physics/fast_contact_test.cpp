// Fast bodies: the contact that begins a pair reports first where the surfaces met, whatever
// the speed, so that a hit point taken from it lies on the struck face (a body covers many
// times its size in one step at missile speeds).
#include "physics/physics_fixture.h"

namespace rubble {
namespace {

using test::CallbackLog;
using test::PhysicsTest;
using Events = std::vector<std::string>;

struct Shot {
  float speed;
  const char* shape;   // "sphere", "box" or "pair" (two spheres on children: a compound body)
  const char* target;  // "static" or "kinematic"
  float sideways;      // z component of the flight direction (x is 1)
};

class FastContacts : public PhysicsTest, public ::testing::WithParamInterface<Shot> {
 protected:
  SceneObject& Projectile(const std::string& shape, Vec3 pos) {
    if (shape == "sphere") return Ball("shot", pos, 0.35f);
    if (shape == "box") return BodyBox("shot", pos, {0.6f, 0.6f, 0.6f});
    SceneObject& root = engine.CreateObject("shot");
    root.GetTransform().SetPosition(pos);
    for (float z : {-0.3f, 0.3f}) {
      SceneObject& part = engine.CreateObject("part", &root);
      part.GetTransform().SetLocalPosition({0, 0, z});
      part.AddConfigured<SphereCollider>([](SphereCollider& s) { s.SetRadius(0.3f); });
    }
    root.AddComponent<RigidBody>();
    return root;
  }
};

TEST_P(FastContacts, FirstContactPointLiesOnTheStruckFace) {
  const Shot shot = GetParam();
  // A wall whose face is at x = 10 (x from 10 to 14, y and z from -10 to 10), hit from the left.
  SceneObject& wall = StaticBox("wall", {12, 0, 0}, {4, 20, 20});
  if (std::string(shot.target) == "kinematic")
    wall.AddConfigured<RigidBody>([](RigidBody& rb) { rb.SetKinematic(true); });
  const Vec3 dir = Vec3{1, 0, shot.sideways}.Normalized();
  const Vec3 start = Vec3{10, 0.3f, 0.2f} - dir * 40.0f;  // aimed at (10, 0.3, 0.2)
  SceneObject& body = Projectile(shot.shape, start);
  auto& rb = *body.GetComponent<RigidBody>();
  rb.SetUseGravity(false);
  rb.SetVelocity(dir * shot.speed);
  Events events;
  CallbackLog& log = Watch(body, events, "b");
  for (int i = 0; i < 200 && log.contacts.empty(); ++i) Steps(1);
  ASSERT_FALSE(log.contacts.empty()) << "no contact";
  const Contact& c = log.contacts.front();
  ASSERT_FALSE(c.points.empty());
  const Vec3 p = c.points.front().point;
  EXPECT_NEAR(p.x, 10.0f, 0.05f) << "on the face";
  // Where on the face: the path's crossing, give or take the body's own size.
  EXPECT_NEAR(p.y, 0.3f, 0.45f);
  EXPECT_NEAR(p.z, 0.2f, 0.7f);
  EXPECT_LT(c.points.front().normal.x, -0.9f) << "the face's normal, toward the body";
  EXPECT_LT(body.GetTransform().Position().x, 10.0f) << "the body went through";
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastContacts,
                         ::testing::Values(Shot{20, "sphere", "static", 0}, Shot{50, "sphere", "static", 0},
                                           Shot{200, "sphere", "static", 0}, Shot{500, "sphere", "static", 0},
                                           Shot{1000, "sphere", "static", 0}, Shot{1000, "sphere", "kinematic", 0},
                                           Shot{1000, "sphere", "kinematic", 0.7f}, Shot{3000, "sphere", "static", 0},
                                           Shot{3000, "sphere", "kinematic", 0.4f}, Shot{50, "box", "static", 0},
                                           Shot{1000, "box", "kinematic", 0}, Shot{1000, "box", "static", 0.5f},
                                           Shot{20, "pair", "static", 0}, Shot{150, "pair", "kinematic", 0},
                                           Shot{1000, "pair", "kinematic", 0}, Shot{500, "pair", "static", 0.5f}));

// What a slow body reports is left as the contact solver found it: resting contacts keep their
// points under the body.
TEST_F(FastContacts, RestingBodyKeepsItsPointsUnderIt) {
  StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject& ball = Ball("ball", {0, 0.6f, 0}, 0.5f);
  Events events;
  CallbackLog& log = Watch(ball, events, "b");
  Steps(30);
  ASSERT_FALSE(log.contacts.empty());
  const Vec3 p = log.contacts.front().points.front().point;
  EXPECT_NEAR(p.x, 0, 0.05f);
  EXPECT_NEAR(p.y, 0, 0.05f);
  EXPECT_NEAR(p.z, 0, 0.05f);
}

// The same scene run twice reports the same contacts in the same order with the same points:
// the first-touch points come from the step's own data, nothing else.
TEST(FastContactOrder, TwoRunsOfOneSceneReportTheSameContacts) {
  auto run = [] {
    Engine engine;
    PhysicsWorld::Install(engine);
    std::vector<std::string> events;
    std::vector<Vec3> points;
    for (int i = 0; i < 3; ++i) {
      SceneObject& wall = engine.CreateObject("wall" + std::to_string(i));
      wall.GetTransform().SetPosition({20.0f + static_cast<float>(i) * 3, 0, static_cast<float>(i) * 4});
      wall.AddConfigured<BoxCollider>([](BoxCollider& b) { b.SetSize({2, 6, 3}); });
    }
    for (int i = 0; i < 5; ++i) {
      SceneObject& ball = engine.CreateObject("ball" + std::to_string(i));
      ball.GetTransform().SetPosition({-30, static_cast<float>(i % 3) - 1, static_cast<float>(i) * 2});
      ball.AddConfigured<SphereCollider>([](SphereCollider& c) { c.SetRadius(0.3f); });
      ball.AddConfigured<RigidBody>([&](RigidBody& rb) {
        rb.SetUseGravity(false);
        rb.SetVelocity({400.0f + 150.0f * static_cast<float>(i), 0, 10});
      });
      ball.AddConfigured<CallbackLog>([&](CallbackLog& l) {
        l.out = &events;
        l.id = ball.Name();
      });
    }
    engine.RunFrames(20, 0.02);
    std::vector<std::string> out = events;
    for (CallbackLog* l : engine.FindAll<CallbackLog>())
      for (const Contact& c : l->contacts)
        for (const ContactPoint& p : c.points)
          out.push_back(l->id + " " + std::to_string(p.point.x) + " " + std::to_string(p.point.y) + " " +
                        std::to_string(p.point.z));
    return out;
  };
  const auto first = run();
  EXPECT_GT(first.size(), 5u);
  EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace rubble
