// World behaviours: the checkpoint chain, the hit counter, slow motion across scene loads, the
// self-hiding object, the animation-state sound, the cut scene, event relays and the trigger
// reactions, through real trigger volumes and contacts where the behaviour reacts to them.
#include <gtest/gtest.h>

#include <memory>

#include "game/core/register.h"
#include "game/world/check_points.h"
#include "game/world/de_activate.h"
#include "game/world/disable_cut_scene.h"
#include "game/world/event_sender.h"
#include "game/world/player_health.h"
#include "game/world/register.h"
#include "game/world/skybox_control.h"
#include "game/world/slow_motion.h"
#include "game/world/state_script.h"
#include "game/world/trigger_reactions.h"
#include "game/world/waypoint.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_device.h"
#include "platform/audio/sound_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/store/settings_store.h"
#include "platform/ui/animator.h"

namespace rubble {
namespace {

/// Counts calls of its operation, for scene-bound reactions.
struct Counter : ComponentOf<Counter> {
  // Raised by the "Count" operation that the fixture registers, so a test can tell how often a
  // named reaction ran.
  int calls = 0;
};

// Each test gets a fresh engine with physics and silent audio, then places volumes and sends
// tagged balls through them. Positions and speeds are chosen so that the time run decides which
// volumes a ball has crossed.
class World : public ::testing::Test {
 protected:
  static constexpr double kDt = 1.0 / 60.0;
  World() {
    Log::SetConsoleEcho(false);
    Time::SetScale(1);
    RegisterWorldTypes();
    // Scene-bound reactions find their target by component name and operation name, so both must
    // be registered before an event is sent.
    Reflection::Register<Counter>("Counter").Op("Count", [](Counter& c) { ++c.calls; });
    // The null device lets sources start and finish without sound hardware. Its rate of 8000
    // matches the clips made in the tests.
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>(8000)));
    PhysicsWorld::Install(engine);
  }
  ~World() override {
    // The time scale is global, so a test that slows time must not pass it on to the next one.
    Time::SetScale(1);
    Log::SetConsoleEcho(true);
  }
  // A trigger box reports bodies without stopping them. The default size reaches 1 unit to each
  // side of `pos`, which the distances in the tests rely on.
  SceneObject& Volume(const std::string& name, Vec3 pos, Vec3 size = {2, 2, 2}) {
    SceneObject& v = engine.CreateObject(name);
    v.GetTransform().SetPosition(pos);
    v.AddConfigured<BoxCollider>([&](BoxCollider& b) {
      b.SetSize(size);
      b.SetTrigger(true);
    });
    return v;
  }
  /// A ball with the tag moving along +x through everything on the x axis.
  SceneObject& Mover(const std::string& tag, Vec3 from, float speed = 10) {
    SceneObject& b = engine.CreateObject(tag + "Ball");
    b.SetTag(tag);
    b.GetTransform().SetPosition(from);
    b.AddComponent<SphereCollider>().SetRadius(0.25f);
    // Without gravity the ball stays on its line, so its x is the start plus speed times time.
    b.AddConfigured<RigidBody>([&](RigidBody& rb) {
      rb.SetUseGravity(false);
      rb.SetVelocity({speed, 0, 0});
    });
    return b;
  }
  SettingsStore store;
  Engine engine;
};

TEST_F(World, CheckpointChainShowsOneAtATimeAndTheGoalAfterTheLast) {
  SceneObject& course = engine.CreateObject("Course");
  std::vector<SceneObject*> points;
  for (int i = 0; i < 3; ++i) {
    // The volumes lie at x = 0, 5 and 10 and reach 1 unit to each side, so they do not overlap and
    // the ball meets them in order.
    SceneObject& p = Volume("Check" + std::to_string(i), {static_cast<float>(i) * 5, 0, 0});
    p.SetParent(&course);
    p.AddComponent<CheckPoint>();
    points.push_back(&p);
  }
  SceneObject& goal = engine.CreateObject("Goal");
  auto& manager = course.AddConfigured<CheckPointsManager>([&](CheckPointsManager& m) {
    for (SceneObject* p : points) m.checkPoints.emplace_back(p);
    m.Target = goal;
  });
  // The manager needs a tick to set up the chain. Everything was created active, so the three
  // hidden objects below were hidden by it.
  engine.Tick(kDt);
  EXPECT_TRUE(points[0]->ActiveSelf());
  EXPECT_FALSE(points[1]->ActiveSelf());
  EXPECT_FALSE(points[2]->ActiveSelf());
  EXPECT_FALSE(goal.ActiveSelf());
  // A ball tagged "Player" rolls through the course; each checkpoint counts only while shown.
  Mover("Player", {-3, 0, 0}, 6);
  // At 6 units per second the ball gets from -3 to 21 in 4 s, past the last volume's end at 11.
  engine.RunSeconds(4.0, kDt);
  EXPECT_EQ(manager.count, 3);
  for (SceneObject* p : points) EXPECT_FALSE(p->ActiveSelf());
  EXPECT_TRUE(goal.ActiveSelf());
}

TEST_F(World, CheckpointsIgnoreOthersAndAnEmptyChainDoesNotStart) {
  SceneObject& course = engine.CreateObject("Course");
  SceneObject& p = Volume("Check", {0, 0, 0});
  p.SetParent(&course);
  p.AddComponent<CheckPoint>();
  auto& manager = course.AddConfigured<CheckPointsManager>([&](CheckPointsManager& m) { m.checkPoints.emplace_back(&p); });
  Mover("Untagged", {-3, 0, 0});
  // In one second the ball goes from -3 to 7, right through the volume, so the zero count comes
  // from its tag and not from a miss.
  engine.RunSeconds(1.0, kDt);
  EXPECT_EQ(manager.count, 0);
  EXPECT_TRUE(p.ActiveSelf());

  SceneObject& empty = engine.CreateObject("Empty");
  SceneObject& goal = engine.CreateObject("Goal");
  // Starts capturing before the empty manager is added, so its warning is counted whether it comes
  // on adding or on the tick.
  LogCapture log;
  empty.AddConfigured<CheckPointsManager>([&](CheckPointsManager& m) { m.Target = goal; });
  engine.Tick(kDt);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  // The goal was created active, so an empty chain still hides it and does not treat the course as
  // finished.
  EXPECT_FALSE(goal.ActiveSelf());
}

TEST_F(World, EleventhWeaponHitFiresDeath) {
  SceneObject& dummy = engine.CreateObject("Dummy");
  dummy.AddComponent<BoxCollider>();
  Animator& animator = dummy.AddConfigured<Animator>([](Animator& a) {
    a.clips = {{"Idle"}, {"Death"}};
    // Death does not loop or lead back to Idle here, so it is still the current clip when the test
    // looks.
    a.clips[1].loop = false;
    a.defaultClip = "Idle";
    a.transitions = {{"Death", "Death"}};
  });
  auto& health = dummy.AddConfigured<PlayerHealth>([&](PlayerHealth& h) { h.animator = animator; });
  engine.Tick(kDt);
  // Ten hits take the 100 points down to exactly 0, 10 at a time. Zero alone is not death: it
  // takes one more hit to set `isDead` and fire the animation.
  for (int i = 0; i < 10; ++i) health.Hit();
  EXPECT_EQ(health.Health, 0);
  EXPECT_FALSE(health.isDead);
  engine.Tick(kDt);
  EXPECT_EQ(animator.CurrentClip(), "Idle");
  // The eleventh comes from a thrown weapon.
  Mover("EWeapon", {-3, 0, 0});
  engine.RunSeconds(0.5, kDt);
  EXPECT_TRUE(health.isDead);
  EXPECT_EQ(animator.CurrentClip(), "Death");
}

TEST_F(World, OtherBodiesDoNotHurt) {
  SceneObject& dummy = engine.CreateObject("Dummy");
  dummy.AddComponent<BoxCollider>();
  auto& health = dummy.AddComponent<PlayerHealth>();
  Mover("Untagged", {-3, 0, 0});
  engine.RunSeconds(0.5, kDt);
  // The same path as the killing ball in the test above, with another tag, leaves the starting 100
  // untouched.
  EXPECT_EQ(health.Health, 100);
}

TEST_F(World, SlowMotionEndsWithItsScene) {
  engine.Scenes().Register("Slow", [](Engine& e) {
    e.CreateObject("Switch").AddConfigured<SlowMotion>([](SlowMotion& s) { s.slowTime = 0.25f; });
  });
  engine.Scenes().Register("Plain", [](Engine& e) { e.CreateObject("Nothing"); });
  ASSERT_TRUE(engine.Scenes().Load("Slow"));
  engine.Tick(kDt);
  EXPECT_EQ(Time::Scale(), 0.25f);
  // Nothing in the Plain scene touches the time scale, so the return to 1 has to come from the
  // slow scene going away.
  ASSERT_TRUE(engine.Scenes().Load("Plain"));
  engine.RunFrames(2, kDt);
  EXPECT_EQ(Time::Scale(), 1.0f) << "the next scene runs at normal speed";
}

TEST_F(World, DeActivateHidesAfterEachShowing) {
  SceneObject& o = engine.CreateObject("Note");
  o.AddConfigured<deActivate>([](deActivate& d) { d.timeToDisable = 1; });
  engine.RunSeconds(0.9, kDt);
  EXPECT_TRUE(o.ActiveSelf());
  engine.RunSeconds(0.2, kDt);
  EXPECT_FALSE(o.ActiveSelf());
  // Showing the object again starts a full new delay. The checks at 0.9 s and 1.1 s lie on both
  // sides of the 1 s limit each time.
  o.SetActive(true);
  engine.RunSeconds(0.9, kDt);
  EXPECT_TRUE(o.ActiveSelf());
  engine.RunSeconds(0.2, kDt);
  EXPECT_FALSE(o.ActiveSelf());
}

TEST_F(World, StateSoundPlaysOnceWhenTheStateIsEnteredTwiceWithinItsDelay) {
  SceneObject& o = engine.CreateObject("Character");
  SoundSource& source = o.AddComponent<SoundSource>();
  // 800 samples at 8000 per second make 0.1 s of sound, which limits how late the test may look
  // for it playing.
  auto clip = SoundClip::FromFloat("step", 8000, 1, std::vector<float>(800, 0.1f));
  auto& state = o.AddConfigured<StateScript>([&](StateScript& s) {
    s.audioClip = clip;
    s.delaySound = 0.5f;
  });
  // The state's clip calls the hook at its start: entering the state is starting the clip.
  Animator& animator = o.AddConfigured<Animator>([](Animator& a) {
    a.clips = {{"Idle"}, {"Walk"}};
    // The event sits at time 0 and names the component and method to call, so each start of Walk
    // calls OnStateEnter.
    a.clips[1].events = {{0, "StateScript", "OnStateEnter"}};
    a.defaultClip = "Idle";
    a.transitions = {{"Walk", "Walk"}, {"Idle", "Idle"}};
  });
  engine.Tick(kDt);
  animator.SetTrigger("Walk");
  engine.Tick(kDt);
  EXPECT_FALSE(state.canBePlayed);
  EXPECT_EQ(source.clip, clip);
  EXPECT_FLOAT_EQ(source.volume, 1.0f) << "sound switch on (2.0) less 1";
  EXPECT_FALSE(source.IsPlaying()) << "waits its delay";
  animator.SetTrigger("Idle");
  engine.Tick(kDt);
  // Going through Idle makes this a real second entry. `canBePlayed` is still false, so it must
  // not schedule another sound.
  animator.SetTrigger("Walk");  // again within the delay
  engine.Tick(kDt);
  // About 0.53 s have now passed since the first entry: the 0.5 s delay is over and the 0.1 s clip
  // is still running.
  engine.RunSeconds(0.5, kDt);
  EXPECT_TRUE(source.IsPlaying());
  engine.RunSeconds(2.1, kDt);
  EXPECT_TRUE(state.canBePlayed) << "re-armed 2 s after playing";
}

TEST_F(World, CutSceneHandsOverToPlayBehindAFade) {
  SceneObject& cut = engine.CreateObject("CutScene");
  SceneObject& stick = engine.CreateObject("Stick");
  SceneObject& fade = engine.CreateObject("Fade");
  fade.SetActive(false);
  engine.CreateObject("Director").AddConfigured<DisableCutScene>([&](DisableCutScene& d) {
    d.cutScene = cut;
    d.joystick = stick;
    d.fadeImage = fade;
  });
  engine.Tick(kDt);
  EXPECT_FALSE(stick.ActiveSelf());
  // The handover has three steps, and the checks fall between them: by 7.1 s the fade covers the
  // screen, by 7.6 s the cut scene has given way to the stick, and by 8.1 s the fade is gone.
  engine.RunSeconds(7.1, kDt);
  EXPECT_TRUE(fade.ActiveSelf());
  EXPECT_TRUE(cut.ActiveSelf());
  engine.RunSeconds(0.5, kDt);
  EXPECT_FALSE(cut.ActiveSelf());
  EXPECT_TRUE(stick.ActiveSelf());
  EXPECT_TRUE(fade.ActiveSelf());
  engine.RunSeconds(0.5, kDt);
  EXPECT_FALSE(fade.ActiveSelf());
}

TEST_F(World, EventSenderRelaysStartAndThePlayersVisits) {
  SceneObject& target = engine.CreateObject("Target");
  Counter& started = target.AddComponent<Counter>();
  SceneObject& other = engine.CreateObject("Other");
  Counter& entered = other.AddComponent<Counter>();
  SceneObject& v = Volume("Gate", {0, 0, 0});
  v.AddConfigured<EventSender>([&](EventSender& s) {
    s.onStart = {{target, "Counter", "Count"}};
    // The second entry names an operation that does not exist. It must neither add to the count
    // nor keep the valid entry from running.
    s.onTriggerEnter = {{other, "Counter", "Count"}, {other, "Counter", "NoSuchOp"}};
    s.onTriggerExit = {{other, "Counter", "Count"}};
  });
  engine.Tick(kDt);
  EXPECT_EQ(started.calls, 1);
  // Raised by 0.5, the sum of both radii, so the two balls can start side by side without
  // overlapping while both still cross the gate.
  Mover("Untagged", {-3, 0.5f, 0});
  Mover("Player", {-3, 0, 0});
  // At 10 units per second both balls reach x = 12, well past the gate's far side at 1, so the
  // exit has happened too.
  engine.RunSeconds(1.5, kDt);
  EXPECT_EQ(entered.calls, 2) << "the player's entry and exit, not the other ball's";
}

TEST_F(World, TriggerReactionsAnswerOnlyWhatTheyWaitFor) {
  SceneObject& hide = Volume("Hider", {0, 0, 0});
  hide.AddComponent<Hide>();
  SceneObject& note = engine.CreateObject("Note");
  SceneObject& info = Volume("Info", {4, 0, 0});
  info.AddConfigured<ShowInfo>([&](ShowInfo& s) { s.infoToShow = note; });
  SceneObject& splash = engine.CreateObject("Splash");
  splash.SetActive(false);
  SceneObject& wader = Volume("Wader", {8, 0, 0});
  wader.AddConfigured<waterEffect>([&](waterEffect& w) { w.waterSplash = splash; });
  SoundSource& splashSound = engine.CreateObject("SplashSound").AddComponent<SoundSource>();
  // 80000 samples last 10 s, so the sound is still playing when it is checked after the ball has
  // moved on.
  splashSound.clip = SoundClip::FromFloat("s", 8000, 1, std::vector<float>(80000, 0.1f));
  SceneObject& pool = Volume("Pool", {12, 0, 0});
  auto& step = pool.AddConfigured<PlayStepInWaterSound>([&](PlayStepInWaterSound& p) { p.stepInWater = splashSound; });
  engine.Tick(kDt);
  EXPECT_FALSE(note.ActiveSelf()) << "hidden at start";

  Mover("Untagged", {-3, 0, 0});
  // The ball gets from -3 to 3, through the whole of Hider's box from -1 to 1, and Hider must
  // still be shown.
  engine.RunSeconds(0.6, kDt);
  EXPECT_TRUE(hide.ActiveSelf());
  Mover("Player", {-3, 0, 0});
  // In 2 s the player's ball gets to 17, beyond Pool's end at 13, so it has visited all four
  // volumes, the Wader included.
  engine.RunSeconds(2.0, kDt);
  EXPECT_FALSE(hide.ActiveSelf());
  EXPECT_TRUE(note.ActiveSelf());
  EXPECT_FALSE(info.ActiveSelf());
  EXPECT_EQ(info.GetComponent<BoxCollider>(), nullptr) << "its collider is removed";
  EXPECT_TRUE(step.isPlayedOnce);
  EXPECT_TRUE(splashSound.IsPlaying());
  EXPECT_FALSE(splash.ActiveSelf()) << "only water splashes";
  SceneObject& water = Mover("Water", {5, 0, 0}, 10);
  // The water ball is at 8.5 now, inside Wader's box from 7 to 9. After another 0.4 s it is at
  // 12.5 and has left.
  engine.RunSeconds(0.35, kDt);
  EXPECT_TRUE(splash.ActiveSelf());
  engine.RunSeconds(0.4, kDt);
  EXPECT_FALSE(splash.ActiveSelf()) << "hidden when the water leaves";
  (void)water;
}

TEST_F(World, SkiesSwitchAndNightDimsTheLight) {
  auto day = Material::Create(ShaderKind::Sky, "day");
  auto night = Material::Create(ShaderKind::Sky, "night");
  SceneObject& sun = engine.CreateObject("Sun");
  Light& light = sun.AddComponent<Light>();
  auto& sky = sun.AddConfigured<SkyboxControl>([&](SkyboxControl& s) {
    s.daySkyboxMaterial = day;
    s.nightSkyboxMaterial = night;
  });
  // Called directly and checked without a tick: the switch takes effect at once, in the global
  // render settings and on the light of the same object.
  sky.ChangeSkyboxToNight();
  EXPECT_EQ(RenderSettings::Current().skybox, night);
  EXPECT_EQ(light.intensity, 0.5f);
  sky.ChangeSkyBoxToDay();
  EXPECT_EQ(RenderSettings::Current().skybox, day);
}

TEST_F(World, WaypointHidesItsRenderer) {
  SceneObject& w = engine.CreateObject("Waypoint");
  auto& r = w.AddComponent<MeshRenderer>();
  w.AddComponent<Waypoint>();
  engine.Tick(kDt);
  // Only the renderer is switched off, so the marker is not drawn while its object stays in the
  // scene.
  EXPECT_FALSE(r.Enabled());
}

}  // namespace
}  // namespace rubble
