#pragma once

namespace rubble {

class Engine;

/// A small self-running scene: turntable objects and a heartbeat routine, used until the
/// gameplay scenes exist and by the smoke test of the headless runner.
void BuildDemoScene(Engine& engine);
void RegisterDemoTypes();

}  // namespace rubble
