/*
 * Checks how a camera maps world points to pixels and pixels to rays, and which camera counts as
 * the main one or the one to render. The perspective tests share a fixture with one tagged camera;
 * the orthographic test builds its own engine and camera. Most mappings are checked by going out
 * and back: a point is projected, the pixel becomes a ray or a world point, and the result must
 * meet the start. The selection tests switch objects and components off and on and watch the
 * choice move.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/math/ray.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace rubble {
namespace {

// A 800 x 600 camera at (0, 10, -10) looking down 45 degrees at the origin.
struct CameraFixture : ::testing::Test {
  Engine engine;
  // Set again in SetUp for each test, because GoogleTest builds a new fixture, and so a new
  // engine, every time.
  Camera* cam = nullptr;
  void SetUp() override {
    SceneObject& o = engine.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.GetTransform().SetPosition({0, 10, -10});
    // Comes after SetPosition, since the direction to the target depends on where the camera
    // stands.
    o.GetTransform().LookAt(Vec3::Zero());
    cam = &o.AddComponent<Camera>();
    cam->pixelWidth = 800;
    cam->pixelHeight = 600;
  }
};

TEST_F(CameraFixture, CentreRayHitsTheGroundAtTheLookAtPoint) {
  // Half of 800 x 600, so this ray is the view axis itself.
  const Ray r = cam->ScreenPointToRay({400, 300});
  float d = 0;
  ASSERT_TRUE(Plane(Vec3::Up(), Vec3::Zero()).Raycast(r, d));
  EXPECT_EQ(r.GetPoint(d), Vec3::Zero());
  // Rays start on the near plane, not at the camera. The distance equals nearClipPlane only along
  // the axis; towards the edges it is larger.
  EXPECT_NEAR(Vec3::Distance(r.origin, cam->GetTransform().Position()), cam->nearClipPlane, 1e-3f);
}

TEST_F(CameraFixture, RayThroughTheScreenPointOfAWorldPointHitsIt) {
  // Known ground points map to pixels and back through the ray (top-left pixel origin).
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3, 0, 2}, Vec3{-4, 0, -1}, Vec3{1.5f, 0, 6}}) {
    const Vec3 screen = cam->WorldToScreenPoint(p);
    // Only x and y are passed on, so depth is lost. Intersecting the plane y = 0 recovers it,
    // which is why the test points all have y = 0.
    const Ray r = cam->ScreenPointToRay({screen.x, screen.y});
    float d = 0;
    ASSERT_TRUE(Plane(Vec3::Up(), Vec3::Zero()).Raycast(r, d));
    EXPECT_NEAR(Vec3::Distance(r.GetPoint(d), p), 0.0f, 1e-3f) << p.x << "," << p.z;
  }
}

TEST_F(CameraFixture, ScreenPointsUseATopLeftOrigin) {
  const Vec3 centre = cam->WorldToScreenPoint(Vec3::Zero());
  EXPECT_NEAR(centre.x, 400, 1e-2f);
  EXPECT_NEAR(centre.y, 300, 1e-2f);
  EXPECT_NEAR(centre.z, std::sqrt(200.0f), 1e-3f) << "z is the distance along the view axis";
  const Vec3 right = cam->WorldToScreenPoint({2, 0, 0});
  const Vec3 farther = cam->WorldToScreenPoint({0, 0, 5});  // farther away on the ground: higher up
  EXPECT_GT(right.x, 400);
  // The point moved sideways only, so its row should stay near the middle.
  EXPECT_NEAR(right.y, 300, 20);
  // Rows count downwards from the top, so "higher up" means a smaller y.
  EXPECT_LT(farther.y, 300);
  // This is 10 units straight back from the camera; along the tilted view axis that is a depth of
  // about -7.07.
  const Vec3 behind = cam->WorldToScreenPoint({0, 10, -20});
  EXPECT_LT(behind.z, 0) << "points behind the camera report negative depth";
}

TEST_F(CameraFixture, WorldToScreenRoundTrip) {
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{2, 1, 3}, Vec3{-5, 3, 8}, Vec3{0.25f, -2, 1}}) {
    const Vec3 s = cam->WorldToScreenPoint(p);
    // The whole vector goes back in, depth included, so points off the ground can be recovered as
    // well.
    EXPECT_NEAR(Vec3::Distance(cam->ScreenToWorldPoint(s), p), 0.0f, 1e-3f);
  }
}

TEST_F(CameraFixture, FieldOfViewScalesTheImage) {
  const float before = cam->WorldToScreenPoint({2, 0, 0}).x - 400;
  cam->fieldOfView = 30;
  const float after = cam->WorldToScreenPoint({2, 0, 0}).x - 400;
  // Image offset goes with 1 / tan(half angle). The 30 degrees in the numerator is half of the
  // default field of view of 60, so the offset grows by 0.577 / 0.268, about 2.15.
  EXPECT_NEAR(after / before, std::tan(30 * kDegToRad) / std::tan(15 * kDegToRad), 1e-3f);
}

TEST_F(CameraFixture, MainCameraIsTheTaggedActiveOne) {
  SceneObject& other = engine.CreateObject("Other");
  other.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), cam);
  cam->Object().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr) << "an untagged camera is not the main camera";
  cam->Object().SetActive(true);
  // The object is active again, so only the component's own switch now rules the camera out.
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraFixture, TheRendererDrawsTheDeepestLiveCameraAndTheMainOneAtEqualDepth) {
  // Cameras made here carry no MainCamera tag, so they can win only by depth or by going live
  // earlier.
  auto make = [&](const char* name, float depth) -> Camera& {
    SceneObject& o = engine.CreateObject(name);
    Camera& c = o.AddComponent<Camera>();
    c.depth = depth;
    return c;
  };
  Camera& follow = make("Follow", 1);
  EXPECT_EQ(Renderer::RenderCamera(), &follow) << "a live camera deeper than the main one is the view";
  follow.Object().SetActive(false);
  EXPECT_EQ(Renderer::RenderCamera(), cam) << "switched off, the main view is back";
  Camera& level = make("Level", 0);
  EXPECT_EQ(Renderer::RenderCamera(), cam) << "at equal depth the main camera wins";
  // With the tagged camera gone, Level and Later tie at depth 0 and the order of creation decides.
  cam->Object().SetActive(false);
  Camera& later = make("Later", 0);
  EXPECT_EQ(Renderer::RenderCamera(), &level) << "then the one that went live first";
  level.SetEnabled(false);
  EXPECT_EQ(Renderer::RenderCamera(), &later);
  later.SetEnabled(false);
  // Follow and the main camera are still inactive, so disabling Later leaves no live camera.
  EXPECT_EQ(Renderer::RenderCamera(), nullptr);
}

}  // namespace
}  // namespace rubble

namespace rubble {
namespace {

// Straight down from 50 units, a box of 20 half-height: positions map to pixels linearly and
// every ray through the screen points straight down.
TEST(OrthographicCamera, MapsGroundPointsLinearlyAndCastsParallelRays) {
  Engine engine;
  SceneObject& o = engine.CreateObject("Map");
  o.GetTransform().SetPosition({0, 50, 0});
  o.GetTransform().SetEulerAngles({90, 0, 0});  // screen up is world +z, right is +x
  Camera& cam = o.AddComponent<Camera>();
  cam.orthographic = true;
  cam.orthographicSize = 20;
  cam.pixelWidth = 400;
  cam.pixelHeight = 400;
  struct Case {
    Vec3 world;
    Vec2 pixel;
  };
  // 20 units cover 200 pixels, so one unit is 10 pixels: x = -10 gives column 200 - 100 = 100, and
  // z = -10 gives row 200 + 100 = 300.
  const Case cases[] = {{{0, 0, 0}, {200, 200}}, {{20, 0, 0}, {400, 200}}, {{0, 0, 20}, {200, 0}}, {{-10, 0, -10}, {100, 300}}};
  for (const Case& c : cases) {
    const Vec3 s = cam.WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.pixel.x, 1e-2f) << c.world.x << "," << c.world.z;
    EXPECT_NEAR(s.y, c.pixel.y, 1e-2f) << c.world.x << "," << c.world.z;
    const Ray r = cam.ScreenPointToRay(c.pixel);
    // Checked for edge pixels as well as the centre, where a perspective camera's rays would fan
    // out.
    EXPECT_NEAR(r.direction.y, -1.0f, 1e-4f);
    float d = 0;
    ASSERT_TRUE(Plane(Vec3::Up(), Vec3::Zero()).Raycast(r, d));
    EXPECT_NEAR(Vec3::Distance(r.GetPoint(d), c.world), 0.0f, 1e-2f);
  }
  // Height does not change where a point lands.
  const Vec3 high = cam.WorldToScreenPoint({20, 30, 0});
  // The point is 20 units below the camera instead of 50; perspective would push it outwards, past
  // column 400.
  EXPECT_NEAR(high.x, 400, 1e-2f);
}

}  // namespace
}  // namespace rubble
