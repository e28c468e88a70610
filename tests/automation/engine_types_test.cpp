// The engine's own types seen through the automation protocol: placements, bodies, colliders,
// sound sources, canvases and the device's state, read (and written where that makes sense)
// by object path.
#include "platform/automation/engine_types.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_listener.h"
#include "platform/audio/procedural_sounds.h"
#include "platform/audio/sound_source.h"
#include "platform/automation/automation.h"
#include "platform/core/engine.h"
#include "platform/input/device.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/services/haptics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace rubble {
namespace {

// Builds a small world for the tests to read by path: a ground box without a body whose top lies
// at y = 0 (-0.5 plus half its height of 1), a crate with a body and a sound hanging 10 above it,
// and a camera.
class EngineTypes : public ::testing::Test {
 protected:
  EngineTypes() {
    RegisterEngineTypes();
    Automation::RegisterCoreCommands(engine, 1.0 / 60.0);
    RegisterDeviceCommand();
    // Device and Haptics keep their state outside the engine, so it is reset before and after each
    // test; the counts read later start from zero whatever ran earlier in the process.
    Device::Reset();
    Haptics::Reset();
    PhysicsWorld::Install(engine);
    SceneObject& ground = engine.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({50, 1, 50});
    // The parent stands at the origin, so the crate's local and world positions agree until a test
    // moves World.
    SceneObject& crate = engine.CreateObject("Crate", &engine.CreateObject("World"));
    crate.GetTransform().SetPosition({0, 10, 0});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<RigidBody>();
    SoundSource& s = crate.AddComponent<SoundSource>();
    s.clip = ProceduralSounds::Shared().explosion;
    engine.CreateObject("Eye").AddComponent<Camera>().fieldOfView = 50;
  }
  // Runs while the engine member still exists, so the commands tied to it are removed first.
  ~EngineTypes() override {
    Automation::Clear();
    Device::Reset();
    Haptics::Reset();
  }
  Json Send(const std::string& line) { return Json::parse(Automation::HandleLine(line)); }
  // The names are pasted into the JSON without escaping, so they must hold no quotes or
  // backslashes.
  Json Get(const std::string& path, const std::string& type, const std::string& field) {
    return Send(R"({"cmd":"get","path":")" + path + R"(","component":")" + type + R"(","field":")" + field + R"("})");
  }
  // The value is pasted in as raw JSON text: a number or an array goes in as it is, and a string
  // has to bring its own quotes, as "\"other\"" does.
  Json Set(const std::string& path, const std::string& type, const std::string& field, const std::string& value) {
    return Send(R"({"cmd":"set","path":")" + path + R"(","component":")" + type + R"(","field":")" + field +
                R"(","value":)" + value + "}");
  }
  Engine engine;
};

TEST_F(EngineTypes, TransformIsReadAndPlacedByPath) {
  EXPECT_EQ(Get("World/Crate", "Transform", "position")["value"], Json::array({0.0, 10.0, 0.0}));
  ASSERT_TRUE(Set("World", "Transform", "position", "[5, 0, 0]")["ok"]);
  EXPECT_EQ(Get("World/Crate", "Transform", "position")["value"][0], 5.0) << "world position follows the parent";
  EXPECT_EQ(Get("World/Crate", "Transform", "localPosition")["value"][0], 0.0);
  ASSERT_TRUE(Set("World/Crate", "Transform", "rotation", "[0, 90, 0]")["ok"]);
  // A turn of 90 degrees about y brings the forward direction onto +x; the tolerance allows for
  // rounding in the rotation.
  EXPECT_NEAR(Get("World/Crate", "Transform", "forward")["value"][0].get<double>(), 1.0, 1e-5);
  ASSERT_TRUE(Set("World/Crate", "Transform", "localScale", "[2, 2, 2]")["ok"]);
  EXPECT_EQ(Get("World/Crate", "Transform", "lossyScale")["value"], Json::array({2.0, 2.0, 2.0}));
  EXPECT_EQ(Get("World/Crate", "Object", "path")["value"], "World/Crate");
  EXPECT_EQ(Get("World/Crate", "Object", "activeInHierarchy")["value"], true);

  // 1e39 doesn't fit a float at all, while 2e6 and 1e5 do and are refused by the range of their
  // field. The last two rows fail because of the field itself, whatever the value.
  struct Refused {
    const char* field;
    const char* value;
    const char* error;
  } const refused[] = {
      {"position", "[1e39, 0, 0]", "value does not fit Transform.position"},
      {"position", "[2e6, 0, 0]", "value does not fit Transform.position"},
      {"localScale", "[1e5, 1, 1]", "value does not fit Transform.localScale"},
      {"forward", "[1, 0, 0]", "Transform.forward is read-only"},
      {"nowhere", "[1, 0, 0]", "Transform has no field \"nowhere\""},
  };
  for (const Refused& r : refused) {
    const Json a = Set("World/Crate", "Transform", r.field, r.value);
    EXPECT_FALSE(a["ok"]) << r.field << " " << r.value;
    EXPECT_EQ(a["error"], r.error);
  }
  // The local position is still the one from the fixture although World moved to x = 5, so neither
  // that move nor a refused write touched it.
  EXPECT_EQ(Get("World/Crate", "Transform", "localPosition")["value"], Json::array({0.0, 10.0, 0.0}));
}

TEST_F(EngineTypes, RigidBodyShowsItsMotionAndTakesSettingsWithinRange) {
  // After 0.5 s the crate has fallen only about 1.2 of its 10 units, so nothing has stopped it
  // yet. The tolerance of 0.3 leaves room for one physics step more or less, which is 9.81 * 0.02,
  // or about 0.2.
  Send(R"({"cmd":"advance","seconds":0.5})");
  const Json v = Get("World/Crate", "RigidBody", "velocity")["value"];
  EXPECT_NEAR(v[1].get<double>(), -9.81 * 0.5, 0.3) << "falling under gravity";
  EXPECT_EQ(Get("World/Crate", "RigidBody", "isKinematic")["value"], false);
  ASSERT_TRUE(Set("World/Crate", "RigidBody", "isKinematic", "true")["ok"]);
  ASSERT_TRUE(Set("World/Crate", "RigidBody", "constraints", "56")["ok"]);
  EXPECT_EQ(Get("World/Crate", "RigidBody", "constraints")["value"], 56);
  EXPECT_EQ(Get("World/Crate", "RigidBody", "mass")["value"], 1.0);
  // Zero and 1e39 are refused for the mass, and 64 for the constraints, where 56 was accepted
  // above. The velocity has a limit too, though 1e6 would fit a float.
  EXPECT_FALSE(Set("World/Crate", "RigidBody", "mass", "0")["ok"]);
  EXPECT_FALSE(Set("World/Crate", "RigidBody", "mass", "1e39")["ok"]);
  EXPECT_FALSE(Set("World/Crate", "RigidBody", "constraints", "64")["ok"]);
  EXPECT_FALSE(Set("World/Crate", "RigidBody", "velocity", "[1e6, 0, 0]")["ok"]);
  EXPECT_FALSE(Set("World/Crate", "RigidBody", "position", "[0, 0, 0]")["ok"]) << "placement goes through Transform";

  EXPECT_EQ(Get("World/Crate", "BoxCollider", "attachedRigidbody")["value"], "World/Crate");
  // A collider without a body answers JSON null, not an empty string, so a script can tell the two
  // apart.
  EXPECT_EQ(Get("Ground", "BoxCollider", "attachedRigidbody")["value"], nullptr);
  EXPECT_EQ(Get("Ground", "BoxCollider", "size")["value"], Json::array({50.0, 1.0, 50.0}));
  EXPECT_EQ(Get("Ground", "BoxCollider", "enabled")["value"], true) << "every component answers enabled";
}

TEST_F(EngineTypes, SoundSourceCameraAndCanvasFields) {
  EXPECT_EQ(Get("World/Crate", "SoundSource", "isPlaying")["value"], false);
  // No frame is advanced between the call and the next read, so Play has to take effect at once.
  EXPECT_TRUE(Send(R"({"cmd":"call","path":"World/Crate","component":"SoundSource","op":"Play"})")["ok"]);
  EXPECT_EQ(Get("World/Crate", "SoundSource", "isPlaying")["value"], true);
  EXPECT_TRUE(Get("World/Crate", "SoundSource", "clip")["value"].is_string());
  EXPECT_FALSE(Set("World/Crate", "SoundSource", "volume", "1.5")["ok"]);
  EXPECT_FALSE(Set("World/Crate", "SoundSource", "clip", "\"other\"")["ok"]) << "clips are data, not script values";
  EXPECT_EQ(Get("Eye", "Camera", "fieldOfView")["value"], 50.0);

  UiSystem& ui = UiSystem::Ensure();
  // The screen has the same size as the canvas's reference resolution, so the scale factor is 1
  // and the panel's rectangle comes out in the numbers it was placed with. screenRect gives the
  // position first and then the size: 10, 20, 200, 100.
  ui.SetScreenSize(1920, 1080);
  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& panel = engine.CreateObject("Panel", &canvas);
  panel.AddComponent<RectTransform>().Place({0, 0}, {200, 100}, {10, 20});
  EXPECT_EQ(Get("Canvas", "Canvas", "referenceResolution")["value"], Json::array({1920.0, 1080.0}));
  EXPECT_EQ(Get("Canvas", "Canvas", "scaleFactor")["value"], 1.0);
  EXPECT_EQ(Get("Canvas/Panel", "RectTransform", "screenRect")["value"], Json::array({10.0, 20.0, 200.0, 100.0}));
}

TEST_F(EngineTypes, DeviceCommandShowsVibrationsHapticsKeepAwakeAndListener) {
  // Read before anything happens, so a count left over from another test would show here. With no
  // pulse played yet, lastHapticPulse is null.
  Json d = Send(R"({"cmd":"device"})");
  EXPECT_EQ(d["vibrations"], 0);
  EXPECT_EQ(d["hapticPulses"], 0);
  EXPECT_TRUE(d["lastHapticPulse"].is_null());
  Device::Vibrate();
  Device::Vibrate();
  Device::SetKeepScreenAwake(true);
  Haptics::PlayEmphasis(0.5f, 0.25f);
  Input::SetMultiTouchEnabled(true);
  AudioListener::SetPause(true);
  d = Send(R"({"cmd":"device"})");
  EXPECT_EQ(d["vibrations"], 2);
  EXPECT_EQ(d["keepScreenAwake"], true);
  EXPECT_EQ(d["multiTouch"], true);
  EXPECT_EQ(d["hapticPulses"], 1);
  // 0.5 has an exact binary form, so it passes from float to JSON and back without needing a
  // tolerance.
  EXPECT_EQ(d["lastHapticPulse"]["amplitude"], 0.5);
  EXPECT_EQ(d["listenerPaused"], true);
  // The pause is static and the fixture's destructor doesn't reset it, so it is lifted here;
  // otherwise later tests in the same process would start with a paused listener.
  AudioListener::SetPause(false);
}

TEST_F(EngineTypes, FieldsCommandListsWhatATypeOffers) {
  // Asks by type name alone, with no object path, so a script can learn the fields before it has
  // an object.
  const Json body = Send(R"({"cmd":"fields","component":"RigidBody"})");
  ASSERT_TRUE(body["ok"]);
  // Both flags start false, so a field missing from the list fails the test just as a wrong entry
  // does. Mass must be writable and state its range; isSleeping must be read-only.
  bool sawMass = false, sawSleeping = false;
  for (const Json& f : body["fields"]) {
    if (f["name"] == "mass") sawMass = f["writable"].get<bool>() && f.contains("range");
    if (f["name"] == "isSleeping") sawSleeping = !f["writable"].get<bool>();
  }
  EXPECT_TRUE(sawMass);
  EXPECT_TRUE(sawSleeping);
  EXPECT_NE(std::find(body["operations"].begin(), body["operations"].end(), "WakeUp"), body["operations"].end());
  EXPECT_TRUE(Send(R"({"cmd":"fields","component":"Transform"})")["ok"]);
  EXPECT_EQ(Send(R"({"cmd":"fields","component":"Nothing"})")["error"], "unknown component type \"Nothing\"");
}

}  // namespace
}  // namespace rubble
