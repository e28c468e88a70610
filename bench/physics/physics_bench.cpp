// A city of 3,000 kinematic box pieces (30 buildings of 10 x 10 x 1 m pieces, 100 each) plus
// 300 released pieces (3 more buildings) that collapse onto the ground. Reports the median of
// one 0.02 s step with callback delivery (beside the same city stepped by a program written
// straight against the physics library), one ray cast from above into the city and one sphere
// overlap of radius 3 among the pieces.
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "goal.h"
#include "plain_bullet_city.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace rubble {
namespace {

using Clock = std::chrono::steady_clock;

struct HitCounter : ComponentOf<HitCounter> {
  static inline long hits = 0;
  void OnContactBegin(const Contact& c) override { hits += c.points.empty() ? 0 : 1; }
  void OnContactStay(const Contact&) override { ++hits; }
};

struct City {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  PhysicsWorld* world = nullptr;
  std::vector<RigidBody*> released;

  City() {
    Log::SetConsoleEcho(false);
    world = &PhysicsWorld::Install(*engine);
    SceneObject& ground = engine->CreateObject("ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddConfigured<BoxCollider>([](BoxCollider& b) { b.SetSize({400, 1, 400}); });
    // 33 buildings on a 6 x 6 grid (three lots empty); the last three start released.
    int made = 0;
    for (int gx = 0; gx < 6 && made < 33; ++gx)
      for (int gz = 0; gz < 6 && made < 33; ++gz, ++made) {
        const bool release = made >= 30;
        SceneObject& building = engine->CreateObject("building");
        building.GetTransform().SetPosition({gx * 14.0f - 35, 0, gz * 14.0f - 35});
        for (int i = 0; i < 100; ++i) {
          SceneObject& piece = engine->CreateObject("piece", &building);
          piece.SetLayer(8);
          piece.SetTag("Building");
          // 5 x 5 footprint, 4 floors: pieces 1 x 1 x 1 m with 2 cm gaps.
          piece.GetTransform().SetLocalPosition({(i % 5) * 1.02f, (i / 25) * 1.02f + 0.51f, ((i / 5) % 5) * 1.02f});
          piece.AddComponent<BoxCollider>();
          auto& rb = piece.AddConfigured<RigidBody>([&](RigidBody& r) {
            r.SetKinematic(!release);
            r.SetConstraints(release ? Freeze::None : Freeze::All);
          });
          if (release) {
            piece.AddComponent<HitCounter>();
            released.push_back(&rb);
          }
        }
      }
    // Released pieces get a push outward, as a hit would give them.
    Random::InitState(7);
    for (RigidBody* rb : released) rb->SetVelocity({Random::Range(-3.0f, 3.0f), Random::Range(0.0f, 4.0f), Random::Range(-3.0f, 3.0f)});
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

City& Scene() {
  static City city;
  return city;
}

void BM_Step(benchmark::State& state) {
  City& city = Scene();
  bench::PlainBulletCity plain;
  std::vector<double> ms, plainMs;
  for (auto _ : state) {
    // 3 s of game time: the collapse, the landing and the settling. The two worlds take turns,
    // so that both see the same load on a shared machine.
    ms.clear();
    plainMs.clear();
    for (int i = 0; i < 150; ++i) {
      const auto t0 = Clock::now();
      city.engine->Tick(0.02);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      plainMs.push_back(plain.StepMs());
    }
  }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  state.counters["median_ms"] = Median(ms);
  state.counters["p90_ms"] = sorted[sorted.size() * 9 / 10];
  state.counters["objects"] = static_cast<double>(city.world->ObjectCount());
  state.counters["plain_objects"] = plain.ObjectCount();
  // Sanity of the scene: the released pieces came down and touched things.
  double y = 0;
  for (RigidBody* rb : city.released) y += rb->Position().y;
  state.counters["released_mean_y"] = y / static_cast<double>(city.released.size());
  state.counters["plain_released_mean_y"] = plain.ReleasedMeanY();
  state.counters["contact_callbacks"] = static_cast<double>(HitCounter::hits);
  rubble::bench::Goal("physics.step_ms", Median(ms), "ms");
  rubble::bench::Goal("physics.plain_step_ms", Median(plainMs), "ms");
  rubble::bench::Goal("physics.vs_bullet", Median(ms) / Median(plainMs), "x");
}
BENCHMARK(BM_Step)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Raycast(benchmark::State& state) {
  City& city = Scene();
  (void)city;
  Random::InitState(11);
  std::vector<Ray> rays;
  for (int i = 0; i < 2000; ++i) {
    // A camera above the city's edge looking at a random spot in it, as a tap does.
    const Vec3 eye{Random::Range(-60.0f, 60.0f), 40, -70};
    const Vec3 target{Random::Range(-40.0f, 40.0f), Random::Range(0.0f, 4.0f), Random::Range(-40.0f, 40.0f)};
    rays.emplace_back(eye, target - eye);
  }
  std::vector<double> us;
  long found = 0;
  for (auto _ : state) {
    us.clear();
    for (const Ray& r : rays) {
      const auto t0 = Clock::now();
      const auto hit = Physics::Raycast(r);
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      found += hit.has_value();
    }
  }
  state.counters["median_us"] = Median(us);
  state.counters["hit_fraction"] = double(found) / double(us.size() * state.iterations());
  rubble::bench::Goal("physics.raycast_us", Median(us), "us");
}
BENCHMARK(BM_Raycast)->Iterations(5);

void BM_OverlapSphere(benchmark::State& state) {
  City& city = Scene();
  (void)city;
  Random::InitState(13);
  std::vector<Vec3> centres;
  for (int i = 0; i < 2000; ++i)
    centres.push_back({Random::Range(-40.0f, 40.0f), Random::Range(0.0f, 4.0f), Random::Range(-40.0f, 40.0f)});
  std::vector<double> us;
  std::size_t found = 0;
  for (auto _ : state) {
    us.clear();
    for (Vec3 c : centres) {
      const auto t0 = Clock::now();
      const auto cols = Physics::OverlapSphere(c, 3.0f, layers::Bit(8));
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      found += cols.size();
    }
  }
  state.counters["median_us"] = Median(us);
  state.counters["mean_found"] = double(found) / double(us.size() * state.iterations());
  rubble::bench::Goal("physics.overlap_us", Median(us), "us");
}
BENCHMARK(BM_OverlapSphere)->Iterations(5);

}  // namespace
}  // namespace rubble

RUBBLE_BENCH_MAIN()
