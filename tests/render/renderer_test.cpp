/*
 * Runs the renderer on a backend without a GPU and checks its decisions through FrameStats, the
 * counters, and FrameData, the lists of what would be drawn. Tests build a scene, tick the engine
 * and then read both for the last frame. They cover batching, culling, draw order, camera targets,
 * overlays, texture updates, the choice of backend and access by reflection. Render settings are
 * global, so the fixture resets them before and after each of its tests.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "render/log_match.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/post_processing.h"
#include "platform/render/primitives.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"

namespace rubble {
namespace {

// A scene with a main camera, a sun and no pieces. The engine owns the renderer and the camera;
// the pointers are borrowed and stay valid while the engine does and the camera object is not
// destroyed.
struct RendererFixture : ::testing::Test {
  Engine engine;
  Renderer* renderer = nullptr;
  Camera* cam = nullptr;
  void SetUp() override {
    RenderSettings::Reset();
    renderer = &engine.AddSystem(std::make_unique<Renderer>(CreateNullBackend(640, 360)));
    SceneObject& c = engine.CreateObject("Main Camera");
    c.SetTag("MainCamera");
    c.GetTransform().SetPosition({0, 20, -60});
    c.GetTransform().LookAt({0, 5, 0});
    cam = &c.AddComponent<Camera>();
    SceneObject& sun = engine.CreateObject("Sun");
    sun.GetTransform().SetRotation(Quat::Euler(50, -30, 0));
    sun.AddComponent<Light>();
  }
  void TearDown() override { RenderSettings::Reset(); }
  // PrimitiveMesh hands out a shared mesh, so pieces of one type and one material can be drawn in
  // a single batch. A mesh built anew for each piece would break the batch counts below.
  SceneObject& Piece(Vec3 pos, const std::shared_ptr<Material>& m, PrimitiveType t = PrimitiveType::Cube) {
    SceneObject& o = engine.CreateObject("Piece");
    o.GetTransform().SetPosition(pos);
    o.AddComponent<MeshFilter>(PrimitiveMesh(t));
    o.AddComponent<MeshRenderer>(m);
    return o;
  }
};

TEST_F(RendererFixture, PiecesSharingAMaterialAndMeshDrawInOneCall) {
  std::vector<std::shared_ptr<Material>> mats;
  for (int i = 0; i < 4; ++i) mats.push_back(Material::Create(ShaderKind::Lit, std::to_string(i) + "M"));
  // The 400 pieces form a grid 20 wide and 20 high, and i % 4 gives each material 100 of them.
  for (int i = 0; i < 400; ++i) Piece({static_cast<float>(i % 20) - 10, static_cast<float>(i / 20), 0}, mats[i % 4]);
  engine.Tick();
  const FrameStats& s = renderer->LastFrameStats();
  EXPECT_EQ(s.objectsDrawn, 400);
  EXPECT_EQ(s.batches, 4);
  EXPECT_EQ(s.shadowDrawCalls, 1) << "depth-only shadow draws merge across materials";
  EXPECT_EQ(s.drawCalls, 4 + 1);
  const FrameData& f = renderer->LastFrame();
  ASSERT_EQ(f.opaque.size(), 4u);
  for (const DrawBatch& b : f.opaque) EXPECT_EQ(b.instanceCount, 100u);
  // The instance list holds each piece twice, once for the opaque pass and once as a shadow
  // caster.
  EXPECT_EQ(f.instances.size(), 400u + 400u);
}

TEST_F(RendererFixture, DisabledAndOffscreenPiecesAreNotDrawn) {
  auto m = Material::Create();
  SceneObject& a = Piece({0, 5, 0}, m);
  SceneObject& b = Piece({0, 5, 0}, m);
  Piece({0, 5, -200}, m);  // behind the camera, far from the sun's shadow box
  b.GetComponent<MeshRenderer>()->SetEnabled(false);
  engine.Tick();
  // Of the three pieces one is drawn, the one behind the camera is culled, and the disabled one is
  // in neither count.
  EXPECT_EQ(renderer->LastFrameStats().objectsDrawn, 1);
  EXPECT_EQ(renderer->LastFrameStats().objectsCulled, 1);
  // This switches off the whole object, where the call on b above switched off just its renderer
  // component; both keep the piece out of the frame.
  a.SetActive(false);
  engine.Tick();
  EXPECT_EQ(renderer->LastFrameStats().objectsDrawn, 0);
  engine.Destroy(&b);
  engine.Tick();
  EXPECT_EQ(renderer->LastFrameStats().objectsDrawn, 0);
}

TEST_F(RendererFixture, OwnMaterialInstanceGetsItsOwnBatch) {
  auto paint = Material::Create();
  SceneObject& car = Piece({0, 5, 0}, paint);
  Piece({2, 5, 0}, paint);
  engine.Tick();
  EXPECT_EQ(renderer->LastFrameStats().batches, 1);
  // GetMaterial gives the car a material of its own before the colour is set. The other piece
  // keeps the shared paint, so the two no longer fit one batch.
  car.GetComponent<MeshRenderer>()->GetMaterial()->SetColor(Color::Black());
  engine.Tick();
  EXPECT_EQ(renderer->LastFrameStats().batches, 2);
}

TEST_F(RendererFixture, TransparentDrawsFarToNearAfterOpaque) {
  auto glass = Material::Create(ShaderKind::Transparent);
  auto glass2 = Material::Create(ShaderKind::Transparent);
  // Along z the pieces are 70, 50 and 90 units from the camera, so they must be drawn in the order
  // 90, 70, 50. The two pieces with glass2 cannot share a batch, because the glass piece lies
  // between them.
  Piece({0, 5, 10}, glass);
  Piece({0, 5, -10}, glass2);
  Piece({0, 5, 30}, glass2);
  engine.Tick();
  const FrameData& f = renderer->LastFrame();
  ASSERT_EQ(f.transparent.size(), 3u);
  EXPECT_EQ(f.transparent[0].material, glass2.get());
  EXPECT_EQ(f.transparent[1].material, glass.get());
  EXPECT_EQ(f.transparent[2].material, glass2.get());
  EXPECT_TRUE(f.shadowCasters.empty()) << "transparent pieces cast no shadow";
}

TEST_F(RendererFixture, SkyLightAndVignetteReachTheFrame) {
  auto sky = Material::Create(ShaderKind::Sky, "Sky");
  sky->SetFloat("_CubemapTransition", 0.5f);
  RenderSettings::Current().skybox = sky;
  SceneObject& v = engine.CreateObject("Volume");
  // The pointer refers to the vignette inside the volume, so later changes through it take effect
  // at the next tick.
  Vignette* vig = v.AddComponent<PostProcessingVolume>().GetVignette();
  vig->active = true;
  vig->intensity = 1.5f;
  Piece({0, 0, 0}, Material::Create());
  engine.Tick();
  const FrameData& f = renderer->LastFrame();
  EXPECT_TRUE(f.drawSky);
  EXPECT_EQ(f.sky, sky.get());
  EXPECT_TRUE(f.hasSun);
  EXPECT_NEAR(f.sunDirection.Length(), 1.0f, 1e-4f);
  EXPECT_LT(f.sunDirection.y, 0.0f) << "a sun turned 50 degrees down shines downward";
  EXPECT_TRUE(f.vignette.active);
  EXPECT_EQ(f.vignette.intensity, 1.0f) << "intensity is limited to 0..1";
  // sky + opaque + shadow + vignette
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, 4);
  vig->active = false;
  engine.Tick();
  EXPECT_FALSE(renderer->LastFrame().vignette.active);
}

TEST_F(RendererFixture, CamerasFollowTheOutputSize) {
  renderer->SetOutputSize(1280, 720);
  // The camera takes over the output size during the tick, not in SetOutputSize.
  engine.Tick();
  EXPECT_EQ(cam->pixelWidth, 1280);
  EXPECT_EQ(cam->pixelHeight, 720);
  LogCapture log;
  renderer->SetOutputSize(0, 10);
  EXPECT_TRUE(test::Logged(log, "refused", LogLevel::Error));
  // A refused size leaves the last good one in place.
  EXPECT_EQ(renderer->Width(), 1280);
}

TEST_F(RendererFixture, CameraWithATargetTextureDrawsIntoItAtItsIntervalNotToTheScreen) {
  auto m = Material::Create(ShaderKind::Lit, "M");
  Piece({0, 0, 0}, m);
  Piece({30, 0, 0}, m);
  SceneObject& o = engine.CreateObject("MapCamera");
  o.GetTransform().SetPosition({0, 100, 0});
  o.GetTransform().SetEulerAngles({90, 0, 0});
  Camera& map = o.AddComponent<Camera>();
  map.orthographic = true;
  // The size is half the height of the view. With a 128 x 64 texture the view is twice as wide as
  // high, so it reaches 20 units to each side and misses the piece at x = 30.
  map.orthographicSize = 10;  // sees the first piece only
  map.depth = 5;              // would win the screen if it had no target
  map.targetTexture = renderer->CreateRenderTexture(128, 64);
  // Zero is the handle that reports failure; the same holds for textures.
  ASSERT_NE(map.targetTexture, 0u);
  map.targetInterval = 2;

  int drawn = 0;
  for (int i = 0; i < 6; ++i) {
    engine.Tick();
    // The counter is per frame, so it is summed to find how often the map was drawn in six ticks.
    drawn += renderer->LastFrameStats().cameraTargets;
    EXPECT_EQ(Renderer::RenderCamera(), cam) << "the screen keeps the main camera";
  }
  EXPECT_EQ(drawn, 3) << "every second frame";
  EXPECT_EQ(map.pixelWidth, 128) << "the camera takes its texture's size";
  EXPECT_EQ(map.pixelHeight, 64);
  ASSERT_EQ(renderer->LastFrame().opaque.size(), 1u);
  EXPECT_EQ(renderer->LastFrame().opaque[0].instanceCount, 2u) << "the screen frame is the main camera's: both pieces";

  // Without a main camera, a target camera still never takes the screen.
  cam->Object().SetActive(false);
  // No tick is needed: the choice of camera already reflects the object that was just switched
  // off.
  EXPECT_EQ(Renderer::RenderCamera(), nullptr);

  LogCapture log;
  EXPECT_EQ(renderer->CreateRenderTexture(0, 64), 0u);
  EXPECT_TRUE(test::Logged(log, "refused", LogLevel::Error));
}

TEST_F(RendererFixture, OverlayIsDrawnBatchByBatchUntilReplaced) {
  const std::uint8_t px[4] = {255, 255, 255, 255};
  const TextureHandle tex = renderer->CreateTexture(1, 1, px);
  EXPECT_NE(tex, 0u);
  OverlayBatch a;
  a.vertices = {{{0, 0}, {0, 0}, Color::White()}, {{10, 0}, {1, 0}, Color::White()}, {{0, 10}, {0, 1}, Color::White()}};
  OverlayBatch b = a;
  b.texture = tex;
  b.hasClip = true;
  b.clipW = b.clipH = 5;
  OverlayBatch empty;
  // Measuring the scene's own draw calls first lets the checks below count just what the overlay
  // adds.
  const int before = [&] {
    engine.Tick();
    return renderer->LastFrameStats().drawCalls;
  }();
  // One plain triangle, one with a texture and a clip rectangle, and one batch without vertices:
  // two of the three cause a draw call.
  renderer->SubmitOverlay({a, b, empty});
  engine.RunFrames(2);
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, before + 2) << "kept across frames, empty batches skipped";
  renderer->SubmitOverlay({});
  engine.Tick();
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, before);
}

TEST_F(RendererFixture, TextureUpdatesOutsideTheTextureAreRefused) {
  // Alpha8 takes one byte per pixel, so 64 x 32 pixels need 2048 bytes.
  std::vector<std::uint8_t> atlas(64 * 32, 0);
  const TextureHandle t = renderer->CreateTexture(64, 32, TextureFormat::Alpha8, atlas.data());
  ASSERT_NE(t, 0u);
  const std::uint8_t glyph[4 * 4] = {};
  LogCapture log;
  // This block ends exactly at the edge, 60 + 4 = 64 and 28 + 4 = 32, and is accepted. One pixel
  // further right gives 65 and is refused, as are a negative start and an unknown handle.
  EXPECT_TRUE(renderer->UpdateTexture(t, 60, 28, 4, 4, glyph));
  EXPECT_FALSE(renderer->UpdateTexture(t, 61, 28, 4, 4, glyph));
  EXPECT_FALSE(renderer->UpdateTexture(t, -1, 0, 4, 4, glyph));
  EXPECT_FALSE(renderer->UpdateTexture(t + 100, 0, 0, 4, 4, glyph));
  // The count is taken before the refused CreateTexture below, so it covers the three failed
  // updates.
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  EXPECT_EQ(renderer->CreateTexture(0, 4, nullptr), 0u);
}

TEST_F(RendererFixture, NoCameraDrawsOnlyTheOverlay) {
  cam->SetEnabled(false);
  Piece({0, 0, 0}, Material::Create());
  engine.Tick();
  EXPECT_FALSE(renderer->LastFrame().hasCamera);
  // The piece is in the scene but no camera sees it, and no overlay was submitted, so nothing at
  // all is drawn.
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, 0);
}

TEST(RendererCreate, MissingGlContextFallsBackToNullWithAWarning) {
  // Tests run with SDL's dummy video driver, which offers no GL context for a window.
  Engine engine;
  // Capture has to start before Create, which logs the fallback while it picks a backend.
  LogCapture log;
  auto r = Renderer::Create({.backend = RenderBackendKind::Window, .width = 320, .height = 200});
  EXPECT_TRUE(r->IsNull());
  EXPECT_TRUE(test::Logged(log, "using the null renderer", LogLevel::Warning));
  // The path ends in .png and passes, so the call fails later, for want of pixels, with a warning.
  // A .jpg path, as in the next test, is refused with an error.
  EXPECT_FALSE(r->Screenshot("/tmp/none.png"));
  EXPECT_TRUE(test::Logged(log, "no pixels", LogLevel::Warning));
}

TEST(RendererCreate, NullBackendOnRequest) {
  LogCapture log;
  auto r = Renderer::Create({.backend = RenderBackendKind::Null, .width = 100, .height = 50});
  EXPECT_EQ(r->BackendName(), "null");
  EXPECT_EQ(r->Width(), 100);
  // Asking for the null backend is no fallback, so it must not warn.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  EXPECT_FALSE(r->Screenshot("/tmp/shot.jpg"));
  EXPECT_TRUE(test::Logged(log, "refused", LogLevel::Error));
}

}  // namespace
}  // namespace rubble

#include "platform/core/reflection.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_reflection.h"

namespace rubble {
namespace {

TEST(RenderReflection, FieldsAndOperationsReachTheComponents) {
  // Types have to be registered before Reflection can find them by object or by name.
  RegisterRenderTypes();
  Engine engine;
  SceneObject& o = engine.CreateObject("Sun");
  Light& light = o.AddComponent<Light>();
  auto& ps = o.AddComponent<ParticleSystem>();
  const TypeInfo* lt = Reflection::Of(light);
  ASSERT_NE(lt, nullptr);
  // A setter takes the component and a Json value and returns whether it was applied; the check on
  // the C++ field shows that it wrote to this very light.
  ASSERT_TRUE(lt->FindField("intensity")->set(light, Json(0.3)));
  EXPECT_FLOAT_EQ(light.intensity, 0.3f);
  const TypeInfo* pt = Reflection::Find("ParticleSystem");
  ASSERT_NE(pt, nullptr);
  // Operations are looked up by name too, and their effect is read back through the field rather
  // than through the component's own methods.
  pt->FindOperation("Stop")->call(ps);
  EXPECT_EQ(pt->FindField("isPlaying")->get(ps), Json(false));
  pt->FindOperation("Play")->call(ps);
  EXPECT_EQ(pt->FindField("isPlaying")->get(ps), Json(true));

  // What an object shows, read-only: the cube's 12 triangles on 24 corners.
  auto& filter = o.AddComponent<MeshFilter>(PrimitiveMesh(PrimitiveType::Cube));
  const TypeInfo* ft = Reflection::Of(filter);
  ASSERT_NE(ft, nullptr);
  EXPECT_EQ(ft->FindField("triangleCount")->get(filter), Json(12));
  EXPECT_EQ(ft->FindField("vertexCount")->get(filter), Json(PrimitiveMesh(PrimitiveType::Cube)->VertexCount()));
  // A field without a setter has an empty set member, which is how callers can tell that it is
  // read-only.
  EXPECT_FALSE(ft->FindField("mesh")->set) << "read-only: meshes are built by code";
}

}  // namespace
}  // namespace rubble
