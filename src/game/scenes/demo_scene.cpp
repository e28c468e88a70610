/*
 * Builds a scene that runs by itself: three objects under one root spin at 30, 60 and 90 degrees
 * per second, and each writes its own count to the log once a second. RegisterDemoTypes exposes
 * the component by name, so its speed, count and reversal can be reached although the type is
 * local to this source.
 */
#include "game/scenes/demo_scene.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"

namespace rubble {
namespace {

/// Turns its object about the world up axis.
struct Turntable : ComponentOf<Turntable> {
  float degreesPerSecond = 45;
  int beats = 0;
  void OnFrame() override { GetTransform().Rotate(Vec3::Up(), degreesPerSecond * Time::Delta(), Space::World); }
  void OnStart() override { StartRoutine(Heartbeat()); }
  Routine Heartbeat() {
    for (;;) {
      // The wait hands control back on each round; without it the endless loop would never return.
      co_await WaitSeconds(1.0);
      ++beats;
      Log::Info("demo heartbeat " + std::to_string(beats));
    }
  }
  void Reverse() { degreesPerSecond = -degreesPerSecond; }
};

}  // namespace

void RegisterDemoTypes() {
  Reflection::Register<Turntable>("Turntable")
      .Field("degreesPerSecond", &Turntable::degreesPerSecond)
      .Value("beats", [](const Turntable& t) { return Json(t.beats); })  // a count: read-only
      .Op("Reverse", &Turntable::Reverse);
}

void BuildDemoScene(Engine& engine) {
  SceneObject& root = engine.CreateObject("Demo");
  for (int i = 0; i < 3; ++i) {
    SceneObject& o = engine.CreateObject("Spinner" + std::to_string(i), &root);
    o.GetTransform().SetLocalPosition({static_cast<float>(i) * 2.0f, 0, 0});
    o.AddComponent<Turntable>().degreesPerSecond = 30.0f * static_cast<float>(i + 1);
  }
}

}  // namespace rubble
