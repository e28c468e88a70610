// Offscreen GL: a small city with sky and a shadowing sun renders to a PNG that shows the scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_processing.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "render/log_match.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace rubble {
namespace {

// A frame as four bytes per pixel, RGBA, with row 0 at the top. At drops fractions and clamps to
// the border, so a point outside the picture reads the nearest edge pixel; it needs an image of at
// least one pixel.
struct Image {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;
  Color At(Vec2 p) const {
    const int x = Clamp(static_cast<int>(p.x), 0, w - 1), y = Clamp(static_cast<int>(p.y), 0, h - 1);
    // In a picture 640 wide, pixel (320, 5) starts at byte (5 * 640 + 320) * 4 = 14080.
    const std::uint8_t* c = &px[(static_cast<std::size_t>(y) * w + x) * 4];
    return Color::FromBytes(c[0], c[1], c[2], c[3]);
  }
};

// Brightness weighted by how strongly the eye responds to each channel. The weights add up to 1,
// so white gives 1 and black 0.
float Luma(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
// Sum of the channel differences, from 0 for equal colours to 3 for black against white; alpha is
// ignored.
float Diff(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

class HeadlessCity : public ::testing::Test {
 protected:
  void SetUp() override {
    RenderSettings::Reset();
    LogCapture log;
    renderer = &engine.AddSystem(Renderer::Create({.backend = RenderBackendKind::Offscreen, .width = 640, .height = 360}));
    if (renderer->IsNull()) {
      // A machine without GL skips these; a GL that refuses our shaders or targets is a fault.
      for (const char* fault : {"shader", "framebuffer", "older than"})
        ASSERT_FALSE(test::Logged(log, fault, LogLevel::Warning)) << "the GL backend failed to start";
      GTEST_SKIP() << "no offscreen OpenGL on this machine (EGL surfaceless and hidden window failed)";
    }

    auto sky = Material::Create(ShaderKind::Sky, "Sky");
    sky->SetFloat("_CubemapTransition", 0.0f);
    RenderSettings::Current().skybox = sky;

    SceneObject& sunObj = engine.CreateObject("Sun");
    sunObj.GetTransform().SetRotation(Quat::Euler(40, 120, 0));  // light travels toward +x and the camera
    sun = &sunObj.AddComponent<Light>();
    sun->intensity = 1.1f;

    SceneObject& ground = CreatePrimitiveObject(PrimitiveType::Plane);
    ground.GetTransform().SetLocalScale({10, 1, 10});
    auto groundMat = Material::Create(ShaderKind::Lit, "Ground");
    groundMat->SetColor(Color(0.55f, 0.57f, 0.5f));
    ground.GetComponent<MeshRenderer>()->SetSharedMaterial(groundMat);

    const Color colours[] = {{0.85f, 0.35f, 0.3f}, {0.35f, 0.55f, 0.85f}, {0.9f, 0.8f, 0.45f}};
    const Vec3 spots[] = {{-14, 0, 6}, {0, 0, 12}, {14, 0, 4}};
    const float heights[] = {12, 20, 9};
    for (int i = 0; i < 3; ++i) {
      SceneObject& b = CreatePrimitiveObject(PrimitiveType::Cube);
      b.SetName("Building" + std::to_string(i));
      b.GetTransform().SetPosition(spots[i] + Vec3{0, heights[i] * 0.5f, 0});
      b.GetTransform().SetLocalScale({6, heights[i], 6});
      auto m = Material::Create(ShaderKind::Lit, "Facade" + std::to_string(i));
      m->SetColor(colours[i]);
      b.GetComponent<MeshRenderer>()->SetSharedMaterial(m);
      buildings.push_back(&b);
    }
    SceneObject& camObj = engine.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.GetTransform().SetPosition({0, 22, -48});
    camObj.GetTransform().LookAt({0, 4, 6});
    cam = &camObj.AddComponent<Camera>();
  }
  void TearDown() override { RenderSettings::Reset(); }

  // Reads the frame that was rendered last, so a change to the scene shows up after the next tick.
  Image Grab() {
    Image img;
    EXPECT_TRUE(renderer->ReadPixels(img.px, img.w, img.h));
    return img;
  }
  // No flip in y is needed: screen points and image rows both count from the top.
  Vec2 Pixel(Vec3 world) const {
    const Vec3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Where the sun ray through a point of building i lands on the ground.
  Vec3 ShadowOf(int i, float height) const {
    const Vec3 p = buildings[static_cast<std::size_t>(i)]->GetTransform().Position();
    // The object's position is its centre, so the height is set to zero to start from the ground
    // below it.
    const Vec3 base{p.x, 0, p.z};
    const Vec3 top = base + Vec3{0, height, 0};
    const Vec3 d = sun->GetTransform().Forward();
    // The ray reaches the ground after top.y / -d.y units, which needs a sun that points downward.
    // With the sun 40 degrees down, a height of 6 lands about 7.15 units away: for building 0,
    // from (-14, 6) in x and z to about (-7.8, 2.4). The height has to be below the building's own
    // for the ray to start inside it.
    return top + d * (top.y / -d.y);
  }

  // Linear fog of a colour nothing in the city has, from start to end units away.
  static void MagentaFog(float start, float end) {
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogColor = Color(1, 0, 1);
    rs.fogMode = FogMode::Linear;
    rs.fogStartDistance = start;
    rs.fogEndDistance = end;
  }

  // A map camera over the city draws into a texture; an overlay quad in the top-left corner
  // shows it (flipped: a camera image's rows run from the bottom).
  void ShowMapInTheCorner() {
    SceneObject& o = engine.CreateObject("MapCamera");
    o.GetTransform().SetPosition({0, 60, 0});
    o.GetTransform().SetEulerAngles({90, 0, 0});  // map up is world +z, right +x
    mapCamera = &o.AddComponent<Camera>();
    mapCamera->orthographic = true;
    mapCamera->orthographicSize = 30;
    mapCamera->clearFlags = CameraClear::SolidColor;
    // Pure green occurs nowhere in the city, so a map that was cleared but not drawn cannot pass
    // for ground or roof.
    mapCamera->backgroundColor = {0, 1, 0, 1};
    mapCamera->targetTexture = renderer->CreateRenderTexture(64, 64);
    ASSERT_NE(mapCamera->targetTexture, 0u);
    OverlayBatch quad;
    quad.texture = mapCamera->targetTexture;
    // Each vertex is position, texture coordinate, colour. The top-left corner gets v = 1 because
    // row 0 of the camera's image is its bottom row.
    const OverlayVertex tl{{0, 0}, {0, 1}, Color::White()}, tr{{kMapSide, 0}, {1, 1}, Color::White()},
        br{{kMapSide, kMapSide}, {1, 0}, Color::White()}, bl{{0, kMapSide}, {0, 0}, Color::White()};
    quad.vertices = {tl, tr, br, tl, br, bl};
    std::vector<OverlayBatch> batches;
    batches.push_back(quad);
    // The renderer keeps the overlay until it is replaced, so one call serves all later frames.
    renderer->SubmitOverlay(std::move(batches));
  }
  // The map's colour over world point (x, 0, z).
  static Color OnMap(const Image& img, float x, float z) {
    // The map camera shows 30 units to each side, 60 in all, and z grows upward while rows grow
    // downward. The point (-14, 6) gives (0.267 * 120, 0.4 * 120), which is pixel (32, 48).
    return img.At({(x / 60.0f + 0.5f) * kMapSide, (0.5f - z / 60.0f) * kMapSide});
  }
  // Side of the quad in screen pixels. It is larger than the 64-pixel texture, so the map is shown
  // enlarged.
  static constexpr float kMapSide = 120;

  Engine engine;
  Renderer* renderer = nullptr;
  Camera* cam = nullptr;
  Camera* mapCamera = nullptr;
  Light* sun = nullptr;
  std::vector<SceneObject*> buildings;
};

TEST_F(HeadlessCity, ScreenshotShowsSkyLitFacesAndShadows) {
  engine.Tick();
  const std::string path = (std::filesystem::temp_directory_path() / "rubble_render_city.png").string();
  // Removing a file left by an earlier run makes sure that the one decoded below was written by
  // this Screenshot call.
  std::remove(path.c_str());
  ASSERT_TRUE(renderer->Screenshot(path));

  int w = 0, h = 0, n = 0;
  // Asking for 4 channels gives the same layout as ReadPixels whatever the file stores, so the
  // bytes can be compared directly.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr) << "the PNG decodes";
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  Image file{w, h, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w) * h * 4)};
  stbi_image_free(data);
  // There is no tick between Screenshot and Grab, so both read the same frame and must match byte
  // for byte.
  const Image img = Grab();
  EXPECT_EQ(file.px, img.px) << "the file holds the frame as read back";

  const Color sky = img.At({320, 5});
  EXPECT_GT(sky.b, sky.r) << "a day sky is blue";
  const Color litTop = img.At(Pixel({0, 20.0f, 14}));   // roof of the tall building
  const Color front = img.At(Pixel({0, 10, 9}));        // face turned toward the camera (-z)
  EXPECT_GT(Diff(sky, litTop), 0.15f) << "the building stands out from the sky";
  EXPECT_GT(Diff(litTop, front), 0.05f) << "faces at different angles to the sun differ";

  // Ground in a building's shadow is darker than open, sunlit ground.
  const Vec3 shaded = ShadowOf(0, 6);
  // The light travels toward +x, and this point lies to the -x side of all three buildings, so no
  // shadow reaches it.
  const Vec3 open{-28, 0, -16};
  const Color inShadow = img.At(Pixel(shaded)), inSun = img.At(Pixel(open));
  EXPECT_LT(Luma(inShadow), Luma(inSun) * 0.8f) << "shadow at " << Pixel(shaded).x << "," << Pixel(shaded).y;

  FrameStats expected;
  // Counts the calls from the frame's lists alone, independently of what the GL backend counted
  // while drawing.
  CountDrawCalls(renderer->LastFrame(), expected);
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, expected.drawCalls) << "GL and null count the same calls";
}

// Still buildings are merged and their shadow map is kept between frames; a building that moves
// casts from where it is now at once, and leaves no shadow where it stood.
TEST_F(HeadlessCity, KeptShadowsOfStillObjectsAndTheShadowOfOneThatMoved) {
  // Taking the threshold from the renderer's own options keeps the test right when that setting
  // changes; the two extra frames leave time for the merge.
  const int still = renderer->StillObjects().options.stillFrames + 2;
  engine.RunFrames(still);
  MeshRenderer* first = buildings[0]->GetComponent<MeshRenderer>();
  ASSERT_TRUE(renderer->StillObjects().Covers(*first));
  const Vec3 open{-28, 0, -16};
  const Vec3 before = ShadowOf(0, 6);
  Image img = Grab();
  // The open spot stays in the sun throughout, so its brightness is measured once and serves as
  // the reference for all later frames.
  const float sunlit = Luma(img.At(Pixel(open)));
  EXPECT_LT(Luma(img.At(Pixel(before))), sunlit * 0.8f) << "the merged building casts";

  // The height stays at 6 so that the building still stands on the ground. Its new shadow ends
  // near x = -10.6 and does not reach the old shadow point at about x = -7.8, which must therefore
  // be lit again.
  buildings[0]->GetTransform().SetPosition({-26, 6, -2});
  engine.Tick();
  // A single frame after the move is enough to take the building out of the merged set.
  EXPECT_FALSE(renderer->StillObjects().Covers(*first));
  const Vec3 after = ShadowOf(0, 6);
  img = Grab();
  EXPECT_LT(Luma(img.At(Pixel(after))), sunlit * 0.8f) << "the moved building casts where it is now";
  EXPECT_GT(Luma(img.At(Pixel(before))), sunlit * 0.9f) << "and not where it stood";

  // After standing still for long enough it is merged at its new place, and the kept shadow map
  // has to show it there too.
  engine.RunFrames(still);
  ASSERT_TRUE(renderer->StillObjects().Covers(*first));
  img = Grab();
  EXPECT_LT(Luma(img.At(Pixel(after))), sunlit * 0.8f) << "merged again, the same shadow";
  EXPECT_GT(Luma(img.At(Pixel(before))), sunlit * 0.9f);
}

// What moves is drawn over a copy of the kept still map, and only where it was last goes back to
// the still depths: a building that keeps moving, step by step, casts where it is and leaves no
// trail, while the merged buildings keep theirs.
TEST_F(HeadlessCity, AShadowThatKeepsMovingLeavesNoTrail) {
  const int still = renderer->StillObjects().options.stillFrames + 2;
  engine.RunFrames(still);
  const Vec3 open{-28, 0, -16};
  const Vec3 kept = ShadowOf(2, 4);
  Image img = Grab();
  const float sunlit = Luma(img.At(Pixel(open)));
  ASSERT_LT(Luma(img.At(Pixel(kept))), sunlit * 0.8f) << "a merged building casts";
  std::vector<Vec3> earlier;
  // Across the sun's direction and away from the camera: neither the building nor its new
  // shadow covers where its shadow was.
  for (int step = 0; step < 5; ++step) {
    const float s = static_cast<float>(step);
    buildings[0]->GetTransform().SetPosition({-30.0f + 2.0f * s, 6, -14.0f + 3.5f * s});
    engine.Tick();
    ASSERT_FALSE(renderer->StillObjects().Covers(*buildings[0]->GetComponent<MeshRenderer>()));
    img = Grab();
    SCOPED_TRACE("step " + std::to_string(step));
    const Vec3 now = ShadowOf(0, 6);
    EXPECT_LT(Luma(img.At(Pixel(now))), sunlit * 0.8f) << "casts where it is now";
    for (const Vec3& e : earlier) {
      if ((e - now).Length() > 7) {
        EXPECT_GT(Luma(img.At(Pixel(e))), sunlit * 0.9f) << "and not where it was";
      }
    }
    EXPECT_LT(Luma(img.At(Pixel(kept))), sunlit * 0.8f) << "the merged building's shadow stays";
    earlier.push_back(now);
  }
}

// Merged buildings of several colours share one palette draw: the picture is the one their own
// draws make, and a colour changed on a merged building shows at once.
TEST_F(HeadlessCity, MergedColoursLookAsUnmergedAndARepaintShowsAtOnce) {
  engine.RunFrames(renderer->StillObjects().options.stillFrames + 2);
  ASSERT_TRUE(renderer->StillObjects().Covers(*buildings[1]->GetComponent<MeshRenderer>()));
  bool anyPalette = false;
  for (const DrawBatch& b : renderer->LastFrame().opaque) anyPalette = anyPalette || b.palette;
  ASSERT_TRUE(anyPalette) << "the two buildings of one block share a draw";
  const Image merged = Grab();
  renderer->mergeStillObjects = false;
  engine.Tick();
  const Image apart = Grab();
  ASSERT_EQ(merged.px.size(), apart.px.size());
  int differing = 0;
  for (std::size_t i = 0; i < merged.px.size(); i += 4)
    differing += std::memcmp(&merged.px[i], &apart.px[i], 3) != 0 ? 1 : 0;
  EXPECT_LE(differing, 8) << "at most a few pixels on edges where two colours meet";

  renderer->mergeStillObjects = true;
  engine.RunFrames(renderer->StillObjects().options.stillFrames + 2);
  ASSERT_TRUE(renderer->StillObjects().Covers(*buildings[1]->GetComponent<MeshRenderer>()));
  buildings[1]->GetComponent<MeshRenderer>()->SharedMaterial()->SetColor(Color(0.9f, 0.9f, 0.1f));
  engine.Tick();
  const Color repainted = Grab().At(Pixel({0, 10, 9}));
  EXPECT_GT(repainted.g, repainted.b + 0.2f) << "the blue building, yellow now";
}

// A block merged after the others is drawn over the kept shadow map and map picture alone, and
// the result is the picture a full redraw makes.
TEST_F(HeadlessCity, ABlockMergedLaterIsDrawnOverTheKeptShadowAndMapAsAFullRedrawWould) {
  ShowMapInTheCorner();
  mapCamera->targetInterval = 1;
  const int still = renderer->StillObjects().options.stillFrames;
  // The first building (a block of its own) keeps moving a little while the others merge.
  for (int i = 0; i < still + 4; ++i) {
    buildings[0]->GetTransform().SetPosition({-14, 6 + 0.001f * static_cast<float>(i % 2), 6});
    engine.Tick();
  }
  MeshRenderer* late = buildings[0]->GetComponent<MeshRenderer>();
  ASSERT_TRUE(renderer->StillObjects().Covers(*buildings[1]->GetComponent<MeshRenderer>()));
  ASSERT_FALSE(renderer->StillObjects().Covers(*late));
  int stillCasters = 0;
  for (int i = 0; i < still + 4 && !renderer->StillObjects().Covers(*late); ++i) {
    engine.Tick();
    stillCasters = static_cast<int>(renderer->LastFrame().stillShadowCasters.size());
  }
  ASSERT_TRUE(renderer->StillObjects().Covers(*late));
  ASSERT_EQ(stillCasters, 2);
  EXPECT_EQ(renderer->LastFrameStats().shadowDrawCalls, 1 + static_cast<int>(renderer->LastFrame().shadowCasters.size()))
      << "of the still ones only the new block's shadow is drawn";
  engine.Tick();
  const Image kept = Grab();

  // A turn of the sun and back redraws the whole shadow map; a material edit the whole map picture.
  const Quat sunTurn = sun->GetTransform().Rotation();
  sun->GetTransform().SetRotation(Quat::Euler(41, 120, 0));
  engine.Tick();
  sun->GetTransform().SetRotation(sunTurn);
  buildings[2]->GetComponent<MeshRenderer>()->SharedMaterial()->SetColor(Color(0.9f, 0.8f, 0.45f));
  engine.Tick();
  const Image redrawn = Grab();
  ASSERT_EQ(kept.px.size(), redrawn.px.size());
  int differing = 0;
  for (std::size_t i = 0; i < kept.px.size(); i += 4) differing += std::memcmp(&kept.px[i], &redrawn.px[i], 3) != 0 ? 1 : 0;
  EXPECT_LE(differing, 8);
  EXPECT_LT(Luma(kept.At(Pixel(ShadowOf(0, 6)))), Luma(kept.At(Pixel({-28, 0, -16}))) * 0.8f) << "the late block casts";
  EXPECT_GT(OnMap(kept, -14, 6).r, OnMap(kept, -14, 6).b + 0.2f) << "and shows on the map";
}

TEST_F(HeadlessCity, TopDownCameraDrawsIntoATextureThatTheOverlayShows) {
  ShowMapInTheCorner();
  engine.Tick();
  EXPECT_EQ(renderer->LastFrameStats().cameraTargets, 1);
  const Image img = Grab();
  const Color red = OnMap(img, -14, 6), blue = OnMap(img, 0, 12), ground = OnMap(img, -20, -20);
  // Comparing two channels of one pixel tests the hue, which holds whether the roof is brightly or
  // dimly lit.
  EXPECT_GT(red.r, red.b + 0.2f) << "the red building's roof, where the map puts it";
  EXPECT_GT(blue.b, blue.r + 0.2f) << "the blue one";
  // The margin is wide enough for lighting, yet the green clear colour differs from the ground
  // colour by 1.48 and would fail.
  EXPECT_LT(Diff(ground, Color(0.55f, 0.57f, 0.5f)), 0.6f) << "open ground between them";
  EXPECT_GT(Diff(ground, red), 0.2f);
  EXPECT_EQ(Renderer::RenderCamera(), cam) << "the screen is still the main camera's";
}

// The map keeps a picture of its still objects and draws only what moves over it: a building
// that moves shows where it is now, a repainted one in its new colour, every update.
TEST_F(HeadlessCity, AMapOfStillObjectsFollowsWhatMovesAndWhatIsRepainted) {
  ShowMapInTheCorner();
  // With an interval of 1 the map is redrawn on each tick, so one tick after a change is enough to
  // look for it.
  mapCamera->targetInterval = 1;
  engine.RunFrames(renderer->StillObjects().options.stillFrames + 4);
  ASSERT_TRUE(renderer->StillObjects().Covers(*buildings[0]->GetComponent<MeshRenderer>()));
  Image img = Grab();
  EXPECT_GT(OnMap(img, -14, 6).r, OnMap(img, -14, 6).b + 0.2f) << "the red building, merged";
  // The ground colour has to be sampled before the move, because the building's new footprint, x
  // from -25 to -19 and z from -21 to -15, covers this point.
  const Color ground = OnMap(img, -20, -20);

  buildings[0]->GetTransform().SetPosition({-22, 6, -18});
  engine.Tick();
  img = Grab();
  EXPECT_GT(OnMap(img, -22, -18).r, OnMap(img, -22, -18).b + 0.2f) << "where it moved to";
  // The roof must be gone from the kept picture as well; a stale picture would still show red
  // here.
  EXPECT_LT(Diff(OnMap(img, -14, 6), ground), 0.15f) << "and not where it stood";

  // The material is changed in place while the building stands still, so the map has to notice the
  // new colour without any movement. The old facade has more blue than green, the new one far more
  // green.
  buildings[1]->GetComponent<MeshRenderer>()->SharedMaterial()->SetColor(Color(0.9f, 0.9f, 0.1f));
  engine.Tick();
  img = Grab();
  const Color repainted = OnMap(img, 0, 12);
  EXPECT_GT(repainted.g, repainted.b + 0.2f) << "the blue building, yellow now";
}

TEST_F(HeadlessCity, NightSkyIsDarkerAndSunOffRemovesShadows) {
  // The day frame is grabbed before anything changes, so both pictures come from the same camera
  // and differ just in the sky and the shadows.
  engine.Tick();
  const Image day = Grab();
  RenderSettings::Current().skybox->SetFloat("_CubemapTransition", 1.0f);
  sun->shadows = LightShadows::None;
  engine.Tick();
  const Image night = Grab();
  EXPECT_LT(Luma(night.At({320, 5})), Luma(day.At({320, 5})) * 0.3f);
  const Vec3 shaded = ShadowOf(0, 6);
  const Vec3 open{-28, 0, -16};
  // With shadows off, the two ground points get the same light and should look alike; the small
  // margin covers shading differences.
  EXPECT_NEAR(Luma(night.At(Pixel(shaded))), Luma(night.At(Pixel(open))), 0.03f) << "no shadow without shadows";
}

TEST_F(HeadlessCity, ASecondRendererDoesNotStealTheFirstOnesContext) {
  engine.Tick();
  const Image before = Grab();
  {
    auto other = Renderer::Create({.backend = RenderBackendKind::Offscreen, .width = 64, .height = 64});
    // Rendering directly, outside the engine, makes the second renderer use its own GL context
    // between two frames of the first.
    other->Render();
    engine.Tick();
    // Nothing in the scene changes, so the pictures must be identical to the byte. The inner check
    // runs while the second renderer exists, the one after the block once it has been destroyed.
    EXPECT_EQ(Grab().px, before.px);
  }
  engine.Tick();
  EXPECT_EQ(Grab().px, before.px);
}

TEST_F(HeadlessCity, FogPullsDistantGroundTowardTheFogColour) {
  engine.Tick();
  const Image clear = Grab();
  MagentaFog(40, 100);
  engine.Tick();
  const Image foggy = Grab();
  const Vec2 near = Pixel({0, 0, -24}), far = Pixel({-35, 0, 45});  // 33 and 102 units away
  EXPECT_LT(Diff(foggy.At(near), clear.At(near)), 0.05f) << "closer than the fog start";
  EXPECT_GT(foggy.At(far).b - foggy.At(far).g, 0.3f) << "far ground turns toward magenta";
}

// The mesh shader is built per set of switches when first drawn: every fog mode with no, hard
// and soft shadows, for merged, plain, textured, unlit and slice-highlight materials, builds and
// draws (a variant the GL refused would log an error and leave its objects out).
TEST_F(HeadlessCity, EveryShaderSwitchSetBuildsAndDraws) {
  const std::uint8_t checker[] = {255, 255, 255, 255, 40, 40, 40, 255, 40, 40, 40, 255, 255, 255, 255, 255};
  const TextureHandle tex = renderer->CreateTexture(2, 2, checker);
  auto cube = [&](Vec3 at, std::shared_ptr<Material> m) {
    SceneObject& o = CreatePrimitiveObject(PrimitiveType::Cube);
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetLocalScale({3, 3, 3});
    o.GetComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
    return &o;
  };
  auto textured = Material::Create(ShaderKind::Lit, "Crate");
  textured->SetMainTexture(tex);
  auto unlit = Material::Create(ShaderKind::Unlit, "Sign");
  unlit->SetColor(Color(0.1f, 0.9f, 0.2f));
  auto slice = Material::Create(ShaderKind::Lit, "HighlightSlice");
  slice->SetVector("CutPlaneOrigin", Vec4(8, 1.5f, -20, 0));
  slice->SetVector("CutPlaneNormal", Vec4(1, 0, 0, 0));
  // Moved every frame, so that they stay unmerged beside the merged buildings.
  std::vector<SceneObject*> moving = {cube({-8, 1.5f, -20}, textured), cube({0, 1.5f, -20}, unlit),
                                      cube({8, 1.5f, -20}, slice)};
  LogCapture log;
  RenderSettings& rs = RenderSettings::Current();
  for (int fog = 0; fog < 4; ++fog) {
    rs.fog = fog > 0;
    rs.fogMode = fog == 1 ? FogMode::Linear : (fog == 2 ? FogMode::Exponential : FogMode::ExponentialSquared);
    for (LightShadows shadows : {LightShadows::None, LightShadows::Hard, LightShadows::Soft}) {
      sun->shadows = shadows;
      SCOPED_TRACE("fog " + std::to_string(fog) + ", shadows " + std::to_string(static_cast<int>(shadows)));
      for (int frame = 0; frame < renderer->StillObjects().options.stillFrames + 2; ++frame) {
        for (SceneObject* o : moving) o->GetTransform().SetPosition(o->GetTransform().Position() + Vec3{0, 0, frame % 2 ? 0.01f : -0.01f});
        engine.Tick();
      }
      ASSERT_TRUE(renderer->StillObjects().Covers(*buildings[0]->GetComponent<MeshRenderer>()));
      const Image img = Grab();
      EXPECT_GT(img.At(Pixel({0, 1.5f, -21.5f})).g, img.At(Pixel({0, 1.5f, -21.5f})).r + 0.4f) << "the unlit cube";
      const Color crate = img.At(Pixel({-8, 3.0f, -20}));
      EXPECT_GT(Diff(crate, img.At(Pixel({-28, 0, -16}))), 0.05f) << "the textured cube";
      EXPECT_GT(Diff(img.At(Pixel({0, 6, 12})), img.At(Pixel({0, 21, 12}))), 0.0f);
    }
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Merged objects whose triangles are small take their fog from their corners: on a small still
// block far off in a magenta fog, the colour is what fog worked out for the pixel would give.
TEST_F(HeadlessCity, FogAtTheCornersOfSmallMergedObjectsIsTheFogOfThePixel) {
  SceneObject& block = CreatePrimitiveObject(PrimitiveType::Cube);
  const Vec3 at{-35, 0.5f, 45};
  block.GetTransform().SetPosition(at);
  block.GetTransform().SetLocalScale({4, 1, 4});
  auto m = Material::Create(ShaderKind::Lit, "Slab");
  m->SetColor(Color(0.55f, 0.57f, 0.5f));
  block.GetComponent<MeshRenderer>()->SetSharedMaterial(m);
  engine.RunFrames(renderer->StillObjects().options.stillFrames + 2);
  ASSERT_TRUE(renderer->StillObjects().Covers(*block.GetComponent<MeshRenderer>()));
  const Vec3 top = at + Vec3{0, 0.5f, 0};
  const Color clear = Grab().At(Pixel(top));

  MagentaFog(40, 140);
  engine.Tick();
  const Color foggy = Grab().At(Pixel(top));
  const float left = (140 - (top - cam->GetTransform().Position()).Length()) / 100;  // about 0.38
  const Color expected{1 + (clear.r - 1) * left, clear.g * left, 1 + (clear.b - 1) * left};
  EXPECT_LT(Diff(foggy, expected), 0.04f) << foggy.r << " " << foggy.g << " " << foggy.b;
  EXPECT_GT(Diff(foggy, clear), 0.5f) << "and the fog shows";
}

TEST_F(HeadlessCity, OutputSizeChangeRendersAtTheNewSize) {
  renderer->SetOutputSize(320, 240);
  engine.Tick();
  const Image img = Grab();
  EXPECT_EQ(img.w, 320);
  EXPECT_EQ(img.h, 240);
  // The camera has to take the new size too, or its screen points would no longer match the
  // picture.
  EXPECT_EQ(cam->pixelHeight, 240);
}

TEST_F(HeadlessCity, EffectsBeamVignetteAndOverlayShowInTheFrame) {
  // A red glowing beam: a thin cylinder with emission, as a laser is built.
  SceneObject& beam = CreatePrimitiveObject(PrimitiveType::Cylinder);
  beam.GetTransform().SetPosition({-6, 8, 0});
  beam.GetTransform().SetLocalRotation(Quat::Euler(0, 0, 90));
  // The cylinder is 2 units high, so this makes it 16 long, and the turn about z lays it along x
  // from -14 to 2.
  beam.GetTransform().SetLocalScale({0.3f, 8, 0.3f});
  auto* beamRenderer = beam.GetComponent<MeshRenderer>();
  beamRenderer->castShadows = false;
  // GetMaterial gives the beam a material of its own, so the red glow does not spread to other
  // objects that use the same default.
  Material* glow = beamRenderer->GetMaterial();
  glow->SetColor(Color::Red());
  glow->EnableKeyword("_EMISSION");
  glow->SetColor("_EmissionColor", Color::White());

  SceneObject& fire = engine.CreateObject("Fire");
  fire.GetTransform().SetPosition({8, 1, -10});
  fire.GetTransform().SetRotation(Quat::Euler(-90, 0, 0));
  // The object stays inactive until its particle system is fully set up, so no particle starts
  // with default values.
  fire.SetActive(false);
  auto& ps = fire.AddComponent<ParticleSystem>();
  ps.material = Material::Create(ShaderKind::Additive, "Fire");
  ps.startColor = Color(1.0f, 0.5f, 0.1f, 1);
  ps.startSpeed = RandomRange(2, 4);
  ps.startSize = RandomRange(1, 2);
  ps.startLifetime = 1.5f;
  ps.rateOverTime = 60;
  ps.colorOverLifetimeEnd = Color(1, 0.2f, 0, 0);
  fire.SetActive(true);

  SceneObject& smoke = engine.CreateObject("Smoke");
  smoke.GetTransform().SetPosition({-20, 2, -8});
  smoke.GetTransform().SetRotation(Quat::Euler(-90, 0, 0));
  auto& sps = smoke.AddComponent<ParticleSystem>();
  sps.material = Material::Create(ShaderKind::Transparent, "Smoke");
  sps.startColor = Color(0.2f, 0.2f, 0.2f, 0.6f);
  sps.startSize = 3;
  sps.startSpeed = 2;
  sps.startLifetime = 3;
  sps.rateOverTime = 20;

  SceneObject& missile = engine.CreateObject("Missile");
  auto& trail = missile.AddComponent<TrailRenderer>();
  // The 40 steps below take about 1.33 seconds, less than these 2, so the trail still shows the
  // missile's whole path when the frame is grabbed.
  trail.time = 2;
  trail.startWidth = 1.0f;
  trail.startColor = Color(1, 1, 0.6f, 1);
  SceneObject& aim = engine.CreateObject("Aim");
  auto& line = aim.AddComponent<LineRenderer>();
  line.SetPositions({{-25, 0.5f, -20}, {-10, 6, -5}, {0, 0.5f, -15}});
  line.startWidth = line.endWidth = 0.4f;
  line.startColor = line.endColor = Color(0.2f, 1, 0.3f, 1);

  // Fixed steps of 1/30 second make the run independent of real time. At 60 particles a second the
  // fire emits about 80, and none has reached its lifetime of 1.5 seconds.
  for (int i = 0; i < 40; ++i) {
    missile.GetTransform().SetPosition({10.0f + i * 0.4f, 3.0f + i * 0.3f, -20.0f + i * 0.2f});
    engine.Tick(1.0 / 30.0);
  }
  // This frame has neither vignette nor overlay and is the reference for both.
  const Image plain = Grab();

  SceneObject& vol = engine.CreateObject("Post");
  Vignette* v = vol.AddComponent<PostProcessingVolume>().GetVignette();
  v->active = true;
  v->intensity = 0.8f;
  v->smoothness = 0.6f;
  OverlayBatch panel;
  const Color ui(0.1f, 0.8f, 0.2f, 0.9f);
  // Two triangles cover the pixels from (20, 20) to (140, 60).
  panel.vertices = {{{20, 20}, {0, 0}, ui}, {{140, 20}, {1, 0}, ui}, {{140, 60}, {1, 1}, ui},
                    {{20, 20}, {0, 0}, ui}, {{140, 60}, {1, 1}, ui}, {{20, 60}, {0, 1}, ui}};
  OverlayBatch clipped = panel;
  // The second panel is the first moved down to rows 80 to 120; its clip rectangle ends at x = 80.
  for (auto& vx : clipped.vertices) vx.position += Vec2{0, 60};
  clipped.hasClip = true;
  clipped.clipX = 20;
  clipped.clipY = 80;
  clipped.clipW = 60;  // only the left half of the second panel shows
  clipped.clipH = 40;
  renderer->SubmitOverlay({panel, clipped});
  // This tick also advances particles and trail by one step, so the two frames are compared with
  // margins.
  engine.Tick(1.0 / 30.0);
  const std::string path = (std::filesystem::temp_directory_path() / "rubble_render_effects.png").string();
  ASSERT_TRUE(renderer->Screenshot(path));
  const Image img = Grab();

  const Color beamPx = plain.At(Pixel({-6, 8, 0}));
  EXPECT_GT(beamPx.r, 0.9f) << "the emissive beam glows red";
  EXPECT_LT(beamPx.g, 0.3f);
  const Color firePx = plain.At(Pixel({8, 2.0f, -10}));
  EXPECT_GT(firePx.r, 0.8f) << "additive fire glows";
  EXPECT_GT(Luma(firePx), Luma(plain.At(Pixel({8, 0, -13})))) << "brighter than the ground beside it";
  EXPECT_LT(Luma(img.At({630, 355})), Luma(plain.At({630, 355})) * 0.6f) << "the vignette darkens the corners";
  EXPECT_NEAR(Luma(img.At({320, 180})), Luma(plain.At({320, 180})), 0.06f) << "but not the middle";
  const Color panelPx = img.At({80, 40});
  EXPECT_GT(panelPx.g, 0.7f);
  EXPECT_LT(panelPx.r, 0.2f);
  EXPECT_GT(img.At({40, 100}).g, 0.7f) << "inside the clip rectangle";
  const Color outside = img.At({120, 100});
  // Both points at row 100 lie within the second panel, and x = 120 is past the clip edge. The
  // panel is recognised by high green together with low red, so a scene that happens to be green
  // alone does not fail the test.
  EXPECT_FALSE(outside.g > 0.7f && outside.r < 0.2f) << "outside the clip rectangle: no panel";
}

}  // namespace
}  // namespace rubble

// The software GL driver keeps a few allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer calls this function by name at startup, which is why it needs C linkage. Each
  // line drops leak reports whose stack mentions that library; leaks with none of these names in
  // the stack are still reported.
  return "leak:swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\nleak:libglapi\n";
}
