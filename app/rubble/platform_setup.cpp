#include "platform_setup.h"

#include "platform/audio/audio_device.h"
#include "platform/audio/procedural_sounds.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/device.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/services/haptics.h"
#include "platform/services/rate_prompt.h"
#include "platform/services/services_system.h"
#include "platform/render/renderer.h"
#include "platform/store/data_dir.h"
#include "platform/store/settings_store_system.h"
#include "platform/ui/ui_system.h"
#include "ui_render_sink.h"

namespace rubble {

Platform::~Platform() = default;

namespace {

// A press that no widget takes goes to the scene object whose collider is under the pointer.
SceneObject* PickWorldObject(Vec2 screenPoint) {
  Camera* camera = Camera::Main();
  if (!camera) return nullptr;
  const auto hit = Physics::Raycast(camera->ScreenPointToRay(screenPoint));
  return hit && hit->collider ? &hit->collider->Object() : nullptr;
}

}  // namespace

std::unique_ptr<Platform> SetUpPlatform(Engine& engine, const RunOptions& o) {
  auto p = std::make_unique<Platform>();
  p->dataDir = o.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(o.dataDir);

  // The store first: values written before it exists would only live in memory.
  SettingsStoreOptions so;
  so.directory = p->dataDir;
  SettingsStore& store = engine.AddSystem(std::make_unique<SettingsStoreSystem>(so)).Store();
  ServicesSystem& services = engine.AddSystem(std::make_unique<ServicesSystem>(p->dataDir, o.playerAtScreen.value_or(!o.headless)));
  p->ratePrompt = std::make_unique<RatePrompt>(services.Config().ratePrompt, store);
  Device::ReadReachabilityFromEnvironment();  // RUBBLE_NETWORK=none|carrier|local overrides the config
  Haptics::SetDeviceVibrate([](const HapticPulse&) { Device::Vibrate(); });
  PhysicsWorld::Install(engine);

  p->input = &engine.AddSystem(std::make_unique<InputSystem>());
  UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>());

  RendererOptions ro;
  ro.width = o.width;
  ro.height = o.height;
  if (!o.headless) {
    ro.backend = RenderBackendKind::Window;
  } else if (!o.screenshot.empty() || o.demo) {
    ro.backend = RenderBackendKind::Offscreen;
  } else {
    ro.backend = RenderBackendKind::Null;
  }
  p->renderer = &engine.AddSystem(Renderer::Create(ro));
  ui.SetScreenSize(p->renderer->Width(), p->renderer->Height());
  p->uiSink = std::make_unique<UiRenderSink>(*p->renderer);
  ui.SetSink(p->uiSink.get());
  ui.Router().SetWorldPicker(PickWorldObject);

  // Headless runs mix into the null device so that runs are silent and repeatable.
  std::unique_ptr<AudioDevice> device = o.headless ? nullptr : OpenSdlAudioDevice();
  engine.AddSystem(std::make_unique<AudioSystem>(std::move(device)));
  ProceduralSounds::Shared();  // generated once, at start-up
  return p;
}

}  // namespace rubble
