/*
 * Drives two short HUD animations from an age counter: OnStart sets the texts or the starting
 * fill, and OnFrame adds unscaled time and works out scale and alpha from the age. The banner
 * plays once and then deactivates its own object, while the flash keeps watching the bar and
 * starts again when its fill grows.
 */
#include "game/scenes/gameplay/hud_moments.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "game/core/game_text.h"
#include "game/core/player_store.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

// The text key of a city's name by its scene, null for other scenes.
const char* CityNameKey(std::string_view scene) {
  if (scene == "ToonEnv") return "cities.toon";
  if (scene == "RobotEnv") return "cities.robot";
  if (scene == "RealEnv") return "cities.real";
  return nullptr;
}

void SetAlpha(Text* t, float a) {
  if (t) t->color.a = a;
}

}  // namespace

void LevelBanner::OnStart() {
  age = 0;
  if (Text* t = title.Get()) t->text = GameText::Format("banner.level", {{"number", std::to_string(PlayerStore::GetCurrentLevelNumber())}});
  const char* key = CityNameKey(Engine::Current().Scenes().ActiveName());
  if (Text* c = city.Get()) c->text = key ? GameText::Get(key) : std::string();
}

void LevelBanner::OnFrame() {
  // Counting at most 0.1 s a frame keeps one long frame, such as the first after a load, from
  // skipping the banner.
  age += std::min(Time::UnscaledDelta(), 0.1f);
  // Drops in a little larger than its size and settles, then fades.
  const float in = std::min(1.0f, age / kIn);
  // Starts at 1.25 and slows into 1: at age 0.15, in is 0.5 and s is 1.0625.
  const float s = 1 + 0.25f * (1 - in) * (1 - in);
  GetTransform().SetLocalScale(Vec3{s, s, 1});
  // The clamp is what holds full alpha: the fade term stays at 1 or more until 1.9 s, is 0.5 at
  // 2.15 s and reaches 0 at 2.4 s.
  const float alpha = age < kIn ? in : std::clamp(1 - (age - kIn - kHold) / kOut, 0.0f, 1.0f);
  SetAlpha(title.Get(), alpha);
  SetAlpha(city.Get(), alpha);
  if (Image* back = Object().GetComponent<Image>()) back->color.a = 0.55f * alpha;
  if (age >= kIn + kHold + kOut) Object().SetActive(false);
}

void ProgressFlash::OnStart() {
  // The fill at the start is the baseline, so a bar already partly filled does not flash on the
  // first frame.
  if (const Image* b = bar.Get()) lastFill = b->FillAmount();
  if (Image* f = flash.Get()) f->color.a = 0;
}

void ProgressFlash::OnFrame() {
  const Image* b = bar.Get();
  Image* f = flash.Get();
  if (!b || !f) return;
  // Only growth restarts the flash; a fill that drops just becomes the new baseline below.
  if (b->FillAmount() > lastFill + 1e-4f) age = 0;
  lastFill = b->FillAmount();
  age += std::min(Time::UnscaledDelta(), 0.1f);
  // The flash covers what is filled, bright at once and fading.
  f->type = ImageType::Filled;
  f->fillMethod = FillMethod::Horizontal;
  f->SetFillAmount(lastFill);
  f->color.a = std::clamp(1 - age / kFlashSeconds, 0.0f, 1.0f) * 0.85f;
  // The bar swells in height to 1.12 at 0.125 s and is back to 1 at 0.25 s, where the min holds
  // it.
  const float punch = age < kFlashSeconds ? 1 + 0.12f * std::sin(3.14159265f * std::min(1.0f, age / 0.25f)) : 1.0f;
  bar->Object().GetTransform().SetLocalScale(Vec3{1, punch, 1});
}

}  // namespace rubble
