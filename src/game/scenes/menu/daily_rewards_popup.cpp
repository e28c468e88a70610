/*
 * Loads the countdown's settings and assembles the daily rewards from them: an opening button with
 * a glow, a dialog of day cards, and two components on the session object. Widgets are made first
 * because the components receive handles to them. Daily_Reward_Controller gets the day cards,
 * Time_System gets the texts, buttons, pop-up and duration.
 */
#include "game/scenes/menu/daily_rewards_popup.h"

#include <string>

#include <nlohmann/json.hpp>

#include "game/frontend/game_pictures.h"
#include "game/frontend/ui_kit.h"
#include "game/scenes/city/city_data.h"
#include "game/services/daily_reward_controller.h"
#include "game/services/reward_state.h"
#include "game/services/time_system.h"
#include "platform/core/data_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/number_text.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

using ui_kit::Kit;

}  // namespace

// Starts from the struct's initial values and lets each usable field overwrite its own, so a file
// holding just countdownHours 12 gives 12:00:00 with the built-in texts.
DailyRewardSettings LoadDailyRewardSettings(const std::filesystem::path& file) {
  DailyRewardSettings s;
  nlohmann::json j;
  std::string problem;
  if (!ReadDataObject(file, j, problem)) {
    Log::Warning(file.string() + ": " + problem + "; using the built-in values (a 24-hour countdown)");
    return s;
  }
  const DataFields f = DataFields::Warning(j, file.string(), "using the built-in value");
  // The hours reach up to 8760, one year of 365 days. Minutes and seconds stop at 59, so longer
  // spans must be written in the larger unit. Zero is within range for all three.
  f.Integer("countdownHours", s.hours, 0, 24 * 365);
  f.Integer("countdownMinutes", s.minutes, 0, 59);
  f.Integer("countdownSeconds", s.seconds, 0, 59);
  f.Text("rewardLock", s.lock);
  f.Text("rewardUnlock", s.unlock);
  return s;
}

// The dialog's object name "DailyRewards" is part of the contract: BuildMainMenu looks it up under
// the canvas after this call.
void BuildDailyRewards(Engine& engine, SceneObject& canvas, SceneObject& session) {
  Kit kit(engine);
  const DailyRewardSettings settings = LoadDailyRewardSettings(DataDir() / "menu" / "daily_rewards.json");

  // The opening button, with a glow behind it while a reward waits.
  SceneObject& glow = kit.Element("DailyGlow", canvas, {0, 0}, {420, 150}, {20, 280});
  // The glow reaches 20 units past the button on every side: 420x150 at (20, 280) around 380x110
  // at (40, 300). It takes no raycasts, so that rim does not count as a press.
  Image& glowImage = kit.Fill(glow, ui_kit::kGold);
  glowImage.raycastTarget = false;
  glowImage.style.cornerRadius = 44;
  SceneObject& openObject = kit.Element("DailyButton", canvas, {0, 0}, {380, 110}, {40, 300});
  kit.Face(openObject, Color{0.55f, 0.25f, 0.6f, 1});
  Button& openButton = openObject.AddComponent<Button>();
  kit.Heading(kit.Stretched("Label", openObject), "DAILY REWARD", 38);
  kit.AddIcon(openObject, "gift");

  SceneObject& popup = kit.Dialog("DailyRewards", canvas, "DAILY REWARDS", {1560, 890});  // below the top banner
  SceneObject& card = *popup.FindChild("Card");
  // Both labels start as if a reward were ready, and Time_System gets handles to them below.
  Text& status = kit.Label(kit.Element("Status", card, {0.5f, 0}, {1400, 60}, {0, 150}), settings.unlock, 44);
  Text& time = kit.Label(kit.Element("Time", card, {0.5f, 0}, {1400, 70}, {0, 210}), "Claim", 56);
  time.color = ui_kit::kGold;

  std::vector<Handle<Reward_State>> days;
  for (int d = 1; d <= Daily_Reward_Controller::kDays; ++d) {
    // Five cards to a row. Day 7 gives col 1, row 1, so x = (1 - 2) * 290 = -290 and y = 285 + 250
    // = 535. Gaps are 30 across and 20 down.
    const int col = (d - 1) % 5, row = (d - 1) / 5;
    SceneObject& b = kit.Element("Day" + std::to_string(d), card, {0.5f, 0}, {260, 230},
                                 {(static_cast<float>(col) - 2) * 290.0f, 285.0f + static_cast<float>(row) * 250.0f});
    // Practically invisible, but it remains the card's press surface, because the faces of the
    // three looks give up their raycasts.
    kit.Fill(b, Color{0, 0, 0, 0.001f});
    Button& button = b.AddComponent<Button>();
    // Each look covers the whole card, so one at a time may be active. The card starts with
    // InActive showing.
    auto look = [&](const char* name, Color c, const char* caption) -> SceneObject& {
      SceneObject& o = kit.Stretched(name, b);
      Image& face = kit.Face(o, c);
      face.raycastTarget = false;
      face.style.shadowSize = 8;
      kit.Heading(kit.Element("Caption", o, {0.5f, 1}, {250, 60}, {0, -12}), caption, 34);
      return o;
    };
    SceneObject& inactive = look("InActive", Color{0.25f, 0.26f, 0.3f, 1}, "LOCKED");
    SceneObject& active = look("Active", ui_kit::kAccept, "CLAIM");
    SceneObject& collected = look("Collected", Color{0.12f, 0.13f, 0.16f, 1}, "COLLECTED");
    active.SetActive(false);
    collected.SetActive(false);
    // The day label and coins are siblings of the looks, not children, so they stay visible in
    // whichever state the card is.
    kit.Heading(kit.Element("DayLabel", b, {0.5f, 0}, {250, 60}, {0, 14}), "DAY " + std::to_string(d), 38);
    Image& coin = kit.Fill(kit.Element("CoinIcon", b, {0.5f, 0.5f}, {54, 54}, {-82, 0}), ui_kit::kGold);
    game_pictures::Show(coin, game_pictures::Coin());
    coin.raycastTarget = false;
    kit.Heading(kit.Element("Coins", b, {0.5f, 0.5f}, {180, 70}, {30, 0}), GroupedNumber(Daily_Reward_Controller::kRewards[d - 1]), 50)
        .color = ui_kit::kGold;
    // Appended in day order: days[0] is day 1, matching kRewards[d - 1].
    days.emplace_back(b.AddConfigured<Reward_State>([&](Reward_State& r) {
      r.InActive = inactive;
      r.Active = active;
      r.Collected = collected;
      r.button = button;
    }));
  }
  SceneObject& closeObject = kit.Element("CloseButton", card, {0.5f, 1}, {320, 100}, {0, -12});
  kit.Face(closeObject, ui_kit::kButton);
  Button& closeButton = closeObject.AddComponent<Button>();
  kit.Heading(kit.Stretched("Label", closeObject), "CLOSE", 44);
  kit.AddIcon(closeObject, "close");
  Kit::ClosesWith(popup, closeObject);

  session.AddConfigured<Daily_Reward_Controller>([&](Daily_Reward_Controller& c) { c.RewardListButtons = days; });
  session.AddConfigured<Time_System>([&](Time_System& t) {
    t.text_Time = time;
    t.text_String = status;
    t.hours = settings.hours;
    t.minutes = settings.minutes;
    t.seconds = settings.seconds;
    t.popup = popup;
    t.open = openButton;
    t.close = closeButton;
    t.Reward_lock = settings.lock;
    t.Reward_unlock = settings.unlock;
    t.Total_No_Of_Reward = Daily_Reward_Controller::kDays;
    t.Effect_btn = glow;
  });
}

}  // namespace rubble
