// What the game draws for itself and the rewards a player sees: the coin, the stars and the
// unit portraits are real pictures (read pixel by pixel), made once per UI; a won level earns
// stars by the share of its countdown left, kept per city and level and shown on the level
// list and the level-complete panel.
#include "frontend_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/ui_pictures.h"
#include "game/core/game_play_manager.h"
#include "game/core/player_store.h"
#include "game/core/star_rating.h"
#include "game/core/timer.h"
#include "game/frontend/game_pictures.h"
#include "game/scenes/gameplay/win_celebration.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

using test::FrontEndTest;

// Channels run from 0 to 255. PixelAt widens them from bytes to int, so the colour tests can write
// margins such as p.r > p.b + 25 without wrapping.
struct Rgba {
  int r, g, b, a;
};
// Rows lie one after another, four bytes a pixel, and size is the width of the square. In a
// 64-wide picture the pixel (32, 34) starts at byte (34 * 64 + 32) * 4 = 8832. Nothing checks the
// range, so x and y must lie in 0..size-1 and the buffer must have its full length.
Rgba PixelAt(const std::vector<std::uint8_t>& px, int size, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
  return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}
// Share of pixels at least half opaque.
double Coverage(const std::vector<std::uint8_t>& px) {
  // Starting at 3 and stepping by 4 reads just the alpha bytes; the comparison adds 0 or 1.
  std::size_t n = 0;
  for (std::size_t i = 3; i < px.size(); i += 4) n += px[i] >= 128;
  // An empty buffer would divide 0.0 by 0.0. The NaN that results fails both a "greater than" and
  // a "less than" check, so an empty picture cannot slip through a caller's bounds.
  return static_cast<double>(n) / static_cast<double>(px.size() / 4);
}

TEST(GamePictures, TheCoinIsAGoldDiscWithADarkerRimOnAClearSquare) {
  constexpr int kSize = 128;
  const auto px = content::CoinPixels(kSize);
  // An ASSERT, not an EXPECT: the reads below index straight into the buffer, so a wrong length
  // has to end the test here. For 128 pixels a side it is 65536 bytes.
  ASSERT_EQ(px.size(), static_cast<std::size_t>(kSize * kSize * 4));
  EXPECT_EQ(PixelAt(px, kSize, 2, 2).a, 0) << "corner clear";
  const Rgba face = PixelAt(px, kSize, kSize / 2 - 30, kSize / 2);  // on the face, beside the mark
  EXPECT_EQ(face.a, 255);
  EXPECT_GT(face.r, face.g);
  EXPECT_GT(face.g, face.b + 60) << "gold, not grey or yellow-white";
  // 42 pixels right and 42 down is about 59 from the centre, close to the disc's edge when half
  // the side is 64.
  const Rgba rimShade = PixelAt(px, kSize, kSize / 2 + 42, kSize / 2 + 42);  // bottom-right rim
  EXPECT_LT(rimShade.r + rimShade.g, face.r + face.g) << "the rim's shaded side is darker than the face";
  EXPECT_NE(PixelAt(px, kSize, kSize / 2, kSize / 2).g, face.g) << "a raised mark in the middle";
}

TEST(GamePictures, EarnedAndMissingStarsDiffer) {
  const auto lit = content::StarPixels(64, true), dark = content::StarPixels(64, false);
  // The same spot is read in both pictures, two rows below the middle and so well inside the star.
  // A difference there comes from the lit flag and not from the shape.
  const Rgba a = PixelAt(lit, 64, 32, 34), b = PixelAt(dark, 64, 32, 34);
  EXPECT_EQ(a.a, 255);
  EXPECT_GT(a.r, 200);
  EXPECT_LT(b.a, 200) << "a missing star is see-through";
  EXPECT_EQ(PixelAt(lit, 64, 1, 62).a, 0) << "outside the points";
  EXPECT_GT(Coverage(lit), 0.2);
}

// Each portrait shows its unit: not empty, and in the unit's own colours.
TEST(GamePictures, EveryAttackPortraitShowsItsUnitInItsColours) {
  // The lambdas in the table capture nothing, which is what lets them convert to a plain function
  // pointer.
  struct Case {
    const char* name;
    bool (*colour)(Rgba);
  };
  // The bounds are loose on purpose of shading: each entry asks for a range of colour, not an
  // exact value. Tank accepts any opaque pixel, so for it the count below proves solid pixels but
  // no particular colour.
  const Case cases[] = {
      {"Missile", [](Rgba p) { return p.r > 180 && p.g > 180 && p.b > 170; }},  // white body
      {"Rockets", [](Rgba p) { return p.r > 150 && p.g < 90; }},                // red tips
      {"Heavy", [](Rgba p) { return p.r < 140 && p.g < 140 && p.r > 40; }},     // olive body
      {"Meteors", [](Rgba p) { return p.r > p.b + 25 && p.r < 200; }},          // brown rock
      {"Spaceship", [](Rgba p) { return p.b > p.r + 40; }},                     // blue trim
      {"Helicopter", [](Rgba p) { return p.g > p.r + 25 && p.g > p.b + 25; }},  // green body
      {"Lightning", [](Rgba p) { return p.r > 200 && p.g > 180 && p.b < 150; }},
      {"Tank", [](Rgba p) { return p.a == 255; }},
      {"Aircraft", [](Rgba p) { return p.r > 150 && p.g < 110; }},  // red accent
      {"Dragon", [](Rgba p) { return p.r > p.g + 60 && p.r > p.b + 60; }},  // red scales
  };
  constexpr int kSize = game_pictures::kPortraitSize;
  // Holds the pictures already checked. A new one is compared with those before it, so ten units
  // give 45 comparisons and no picture meets itself.
  std::vector<std::vector<std::uint8_t>> all;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto px = game_pictures::AttackPixels(c.name);
    ASSERT_EQ(px.size(), static_cast<std::size_t>(kSize * kSize * 4));
    // Coverage counts a pixel from alpha 128 up, so soft edges are included here, while the colour
    // count below wants alpha 255.
    EXPECT_GT(Coverage(px), 0.06) << "the unit fills part of the picture";
    EXPECT_LT(Coverage(px), 0.9) << "on a clear background";
    EXPECT_EQ(PixelAt(px, kSize, 0, 0).a, 0);
    int matching = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const Rgba p = PixelAt(px, kSize, x, y);
        // Full alpha is required because a half-clear edge pixel may carry a blended colour. The
        // bool adds 0 or 1 to the count.
        matching += p.a == 255 && c.colour(p);
      }
    EXPECT_GT(matching, 40) << "pixels in the unit's colour";
    for (const auto& other : all) EXPECT_NE(other, px) << "each unit its own picture";
    all.push_back(px);
  }
}

TEST(GamePictures, TheUiMakesASharedPictureOnceAndKeepsItAcrossSceneSweeps) {
  UiSystem ui;
  int made = 0;
  // Counts its own calls, which is how the test sees whether the second request for "coin" drew
  // the picture again or got the stored one.
  auto make = [&] {
    ++made;
    return content::CoinPixels(32);
  };
  const UiTextureId a = ui.SharedTexture("coin", 32, 32, make), b = ui.SharedTexture("coin", 32, 32, make);
  EXPECT_EQ(a, b);
  EXPECT_EQ(made, 1);
  // The empty list names nothing to keep, so an ordinary picture without a user would be let go
  // here. A shared one has to survive, and the zero says that nothing was released.
  EXPECT_EQ(ui.Textures().ReleasePicturesExcept({}), 0u) << "no image shows it, yet it is kept";
  EXPECT_TRUE(ui.Textures().Valid(a));
  // Column 10 of row 16 in a 32-wide picture: (16 * 32 + 10) * 4 + 3 = 2091 is that pixel's alpha
  // byte. It lies left of the centre, inside the disc.
  EXPECT_EQ(ui.Textures().Pixels(a)[(16 * 32 + 10) * 4 + 3], 255) << "the coin's pixels";
}

struct StarCase {
  float left, total;
  int stars;
};

TEST(StarRatingTable, StarsFollowTheShareOfTimeLeft) {
  const StarRating r;  // shares 0.25 and 0.5
  // Both limits are inclusive: 45 of 180 is exactly 0.25 and earns two stars, 90 of 180 is 0.5 and
  // earns three, while 44.9 stays at one. More time than the total still gives three. A negative
  // time, a zero total and NaN fall back to one star, so a win is never worth nothing.
  const StarCase cases[] = {{0, 180, 1},   {44.9f, 180, 1}, {45, 180, 2},  {89.9f, 180, 2}, {90, 180, 3},
                            {180, 180, 3}, {500, 180, 3},   {-3, 180, 1},  {10, 0, 1},      {NAN, 180, 1}};
  for (const StarCase& c : cases) EXPECT_EQ(r.StarsFor(c.left, c.total), c.stars) << c.left << " of " << c.total;
}

TEST(StarRatingTable, TheDataFileIsReadAndBadSharesKeepTheBuiltInOnes) {
  const StarRating shipped = StarRating::Load(StarRating::DefaultFile());
  EXPECT_FLOAT_EQ(shipped.twoStars, 0.25f);
  EXPECT_FLOAT_EQ(shipped.threeStars, 0.5f);
  Log::SetConsoleEcho(false);
  // Emptied before the faulty inputs, so that the count at the end covers what this test logs and
  // not earlier messages.
  Log::Clear();
  const StarRating custom = StarRating::Parse(R"({"twoStars": 0.1, "threeStars": 0.3})", "stars.json");
  EXPECT_FLOAT_EQ(custom.twoStars, 0.1f);
  // 31 of 100 is 0.31, past the custom limit of 0.3. With the built-in limit of 0.5 the same time
  // would earn two stars, so this shows that the parsed shares are really used.
  EXPECT_EQ(custom.StarsFor(31, 100), 3);
  // The two shares are each in range but in the wrong order, and then both go back to the built-in
  // values.
  const StarRating upsideDown = StarRating::Parse(R"({"twoStars": 0.6, "threeStars": 0.3})", "stars.json");
  EXPECT_FLOAT_EQ(upsideDown.twoStars, 0.25f);
  EXPECT_FLOAT_EQ(upsideDown.threeStars, 0.5f);
  // Here just one share is bad. It alone is replaced, and the valid 0.7 stays, since 0.25 and 0.7
  // are still in order.
  const StarRating outOfRange = StarRating::Parse(R"({"twoStars": 2, "threeStars": 0.7})", "stars.json");
  EXPECT_FLOAT_EQ(outOfRange.twoStars, 0.25f);
  EXPECT_FLOAT_EQ(outOfRange.threeStars, 0.7f);
  const StarRating missing = StarRating::Load("/nonexistent/stars.json");
  EXPECT_FLOAT_EQ(missing.threeStars, 0.5f);
  // Three inputs above are faulty: the reversed pair, the share of 2 and the missing file. Each
  // has to leave at least one message.
  EXPECT_GE(Log::TakeRecent().size(), 3u) << "each fault named in the log";
  // The echo setting is static and outlives this test, so it is switched back for the tests that
  // follow.
  Log::SetConsoleEcho(true);
}

class Rewards : public FrontEndTest {
 protected:
  const Image& ImageAt(const std::string& path) {
    const SceneObject* o = engine.FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    // Static because the function returns a reference; a local Image would be gone by the time the
    // caller reads it.
    static const Image none;
    const Image* img = o ? o->GetComponent<Image>() : nullptr;
    return img ? *img : none;
  }
};

TEST_F(Rewards, StarsKeepTheBestPerCityAndLevel) {
  EXPECT_EQ(PlayerStore::GetStars("RobotEnv", 1), 0);
  EXPECT_TRUE(PlayerStore::RecordStars("RobotEnv", 1, 2));
  EXPECT_FALSE(PlayerStore::RecordStars("RobotEnv", 1, 1)) << "worse: kept out";
  EXPECT_FALSE(PlayerStore::RecordStars("RobotEnv", 1, 2)) << "equal: nothing new";
  // Seven is cut to three, and three beats the stored two, so the call still reports a new best.
  EXPECT_TRUE(PlayerStore::RecordStars("RobotEnv", 1, 7));
  EXPECT_EQ(PlayerStore::GetStars("RobotEnv", 1), 3) << "three at most";
  EXPECT_EQ(PlayerStore::GetStars("ToonEnv", 1), 0) << "another city";
  EXPECT_EQ(PlayerStore::GetStars("RobotEnv", 2), 0) << "another level";
  // Writes the key directly and so goes round the limit in RecordStars. The read has to apply the
  // limit as well.
  store.SetInt("Stars_ToonEnv_4", 99);
  EXPECT_EQ(PlayerStore::GetStars("ToonEnv", 4), 3) << "a damaged store shows three, never more";
}

TEST_F(Rewards, TheLevelListShowsTheStarsOfTheChosenCity) {
  PlayerStore::SetOpenLevelNumber(4);
  // Mode 2 makes the list show RobotEnv, so the ToonEnv record for level 3 must not light anything
  // in it.
  PlayerStore::SetMode(2);
  PlayerStore::RecordTimeLeft("RobotEnv", 1, 120);
  PlayerStore::RecordStars("RobotEnv", 1, 2);
  PlayerStore::RecordTimeLeft("RobotEnv", 2, 20);  // won before stars were kept
  PlayerStore::RecordStars("ToonEnv", 3, 3);       // another city
  Install();
  engine.Scenes().Load("ModeSelection");
  engine.RunFrames(2, kDt);
  Press("Canvas/LevelsButton");
  ASSERT_TRUE(Shown("Canvas/LevelList"));
  const std::string level = "Canvas/LevelList/Scroll/Content/Level";
  const UiTextureId lit = game_pictures::Star(true).texture, dark = game_pictures::Star(false).texture;
  // Without these two checks the comparisons below could pass for the wrong reason, for example if
  // both pictures were missing and shared the id 0.
  ASSERT_NE(lit, 0u);
  ASSERT_NE(lit, dark);
  EXPECT_TRUE(Shown(level + "1/Stars/Star1"));
  EXPECT_EQ(ImageAt(level + "1/Stars/Star1").picture.texture, lit);
  EXPECT_EQ(ImageAt(level + "1/Stars/Star2").picture.texture, lit);
  EXPECT_EQ(ImageAt(level + "1/Stars/Star3").picture.texture, dark);
  EXPECT_EQ(ImageAt(level + "2/Stars/Star1").picture.texture, lit) << "an older win earned one";
  EXPECT_EQ(ImageAt(level + "2/Stars/Star2").picture.texture, dark);
  EXPECT_FALSE(Shown(level + "3/Stars/Star1")) << "won only in another city";
  // Level 4 is the highest open one, so level 5 is locked, whereas level 3 above is open but not
  // won in this city.
  EXPECT_FALSE(Shown(level + "5/Stars/Star1")) << "locked";
}

TEST_F(Rewards, AWinEarnsStarsByTimeLeftStoresThemAndPopsThemOnThePanel) {
  ServicesConfig config;
  config.ads.consent.initialStatus = ConsentStatus::Obtained;
  Install(config);
  engine.Scenes().Load(0);
  engine.RunSeconds(7, kDt);
  PlayerStore::SetCurrentLevelNumber(2);
  PlayerStore::SetOpenLevelNumber(2);
  engine.Scenes().Load("GameplayTest");
  engine.RunFrames(3, kDt);
  const Timer* timer = engine.FindFirst<Timer>();
  ASSERT_NE(timer, nullptr);
  // A zero total would earn one star whatever the time left, and the 0.4 share set below would
  // mean nothing.
  ASSERT_GT(timer->levelSeconds, 0);
  // Between the two- and three-star shares.
  Timer::timeRemaining = 0.4f * timer->levelSeconds;
  // 0.4 of the level's time is past 0.25 and short of 0.5, hence two stars. The remaining time has
  // to be set before this call, which rates the win from it.
  GamePlayManager::instance->LevelComplete();
  engine.RunFrames(1, kDt);
  EXPECT_EQ(GamePlayManager::instance->stars, 2);
  // The scene's name serves as the city in the key, and the level is the current one set above.
  EXPECT_EQ(PlayerStore::GetStars("GameplayTest", 2), 2);
  ASSERT_TRUE(Shown("Canvas/LevelComplete/Stars/Star3"));
  const WinCelebration* party = engine.FindFirst<WinCelebration>();
  ASSERT_NE(party, nullptr);
  EXPECT_EQ(party->LitStars(), 2);
  EXPECT_EQ(ImageAt("Canvas/LevelComplete/Stars/Star2").picture.texture, game_pictures::Star(true).texture);
  EXPECT_EQ(ImageAt("Canvas/LevelComplete/Stars/Star3").picture.texture, game_pictures::Star(false).texture);
  // Stars pop in over real time while the world stands still, then rest at full size.
  EXPECT_LT(engine.FindByPath("Canvas/LevelComplete/Stars/Star3")->GetTransform().LocalScale().x, 0.5f);
  engine.RunSeconds(2, kDt);
  EXPECT_FLOAT_EQ(engine.FindByPath("Canvas/LevelComplete/Stars/Star3")->GetTransform().LocalScale().x, 1.0f);
  // Still zero after the stars have reached full size, so their animation cannot have been driven
  // by scaled game time.
  EXPECT_EQ(Time::Scale(), 0.0f);
  EXPECT_EQ(Do({{"cmd", "get"}, {"path", "Canvas/LevelComplete/RewardText"}, {"component", "Text"}, {"field", "text"}})["value"],
            "5000");
}

TEST_F(Rewards, EachCityCardShowsItsOwnCity) {
  Install();
  engine.Scenes().Load("ModeSelection");
  engine.RunFrames(2, kDt);
  UiTextureStore& textures = UiSystem::Ensure().Textures();
  std::vector<std::vector<std::uint8_t>> seen;
  for (const char* card : {"ToonButton", "RobotButton", "RealButton"}) {
    SCOPED_TRACE(card);
    const UiTextureId id = ImageAt(std::string("Canvas/") + card + "/Picture/City").picture.texture;
    ASSERT_TRUE(textures.Valid(id));
    const int w = textures.Width(id), h = textures.Height(id);
    // Copies the bytes out of the store, width * height * 4 of them, so that Coverage can take
    // them and later cards can be compared with them.
    std::vector<std::uint8_t> px(textures.Pixels(id), textures.Pixels(id) + static_cast<std::size_t>(w * h * 4));
    EXPECT_GT(Coverage(px), 0.15) << "buildings and ground, not an empty card";
    EXPECT_LT(Coverage(px), 0.95) << "the sky shows behind them";
    // Several colours: walls, roofs, ground, not one flat fill.
    std::vector<int> hues;
    // Each channel is cut to its top three bits, 0 to 7, and the three are packed into one number
    // up to 511. A pixel of (200, 100, 50) becomes 6, 3, 1 and so 6 * 64 + 3 * 8 + 1 = 409. Near
    // shades mostly share a number, so slight shading does not pass for many colours.
    for (std::size_t i = 0; i < px.size(); i += 4)
      if (px[i + 3] == 255) hues.push_back((px[i] >> 5) * 64 + (px[i + 1] >> 5) * 8 + (px[i + 2] >> 5));
    // std::unique drops equal neighbours and nothing else, so the numbers must be sorted before
    // the distinct ones can be counted.
    std::sort(hues.begin(), hues.end());
    EXPECT_GT(std::unique(hues.begin(), hues.end()) - hues.begin(), 12);
    for (const auto& other : seen) EXPECT_NE(other, px) << "each city its own picture";
    seen.push_back(px);
  }
}

TEST_F(Rewards, TheLevelOpensWithItsBannerAndEachStepOfTheBarFlashes) {
  PlayerStore::SetCurrentLevelNumber(3);
  PlayerStore::SetOpenLevelNumber(3);
  Install();
  engine.Scenes().Load("ToonEnv");
  engine.RunFrames(2, kDt);
  ASSERT_TRUE(Shown("Canvas/LevelBanner"));
  EXPECT_EQ(engine.FindByPath("Canvas/LevelBanner/Title")->GetComponent<Text>()->text, "LEVEL 3");
  EXPECT_EQ(engine.FindByPath("Canvas/LevelBanner/City")->GetComponent<Text>()->text, "TOON CITY");
  // Taken as non-const because the test moves the bar itself, standing in for a falling building.
  Image& bar = *engine.FindByPath("Canvas/TopBar/ProgressBar")->GetComponent<Image>();
  const Image& flash = ImageAt("Canvas/TopBar/ProgressFlash");
  engine.RunFrames(2, kDt);
  EXPECT_EQ(flash.color.a, 0.0f) << "nothing fell yet";
  bar.SetFillAmount(bar.FillAmount() + 0.125f);  // a building fell
  // A single frame, so the flash is read near its start, before it has faded below the 0.5 checked
  // next.
  engine.RunFrames(1, kDt);
  EXPECT_GT(flash.color.a, 0.5f);
  EXPECT_FLOAT_EQ(flash.FillAmount(), bar.FillAmount()) << "over what is filled";
  engine.RunSeconds(3, kDt);
  EXPECT_EQ(flash.color.a, 0.0f);
  EXPECT_FALSE(Shown("Canvas/LevelBanner")) << "the banner is gone after its moment";
}

TEST_F(Rewards, GarageCardsShowTheirMachineAndTheCounterTheCoin) {
  Install();
  engine.Scenes().Load("Garage");
  engine.RunFrames(2, kDt);
  UiTextureStore& textures = UiSystem::Ensure().Textures();
  EXPECT_EQ(ImageAt("Canvas/Coins/CoinIcon").picture.texture, game_pictures::Coin().texture);
  int cards = 0;
  // Inactive objects are included, so cards that are hidden when the scene opens are checked too.
  for (const Image* img : engine.FindAll<Image>(Inactive::Include)) {
    const SceneObject* parent = img->Object().Parent();
    // rfind with position 0 can match at the very start and nowhere else, so this is a prefix
    // test: parents named "Info" plus anything count, other pictures are passed over.
    if (img->Object().Name() != "Picture" || !parent || parent->Name().rfind("Info", 0) != 0) continue;
    ++cards;
    ASSERT_TRUE(textures.Valid(img->picture.texture)) << parent->Name();
    const std::uint8_t* px = textures.Pixels(img->picture.texture);
    int opaque = 0;
    for (int k = 0; k < textures.Width(img->picture.texture) * textures.Height(img->picture.texture); ++k) opaque += px[k * 4 + 3] == 255;
    EXPECT_GT(opaque, 1000) << parent->Name() << ": the machine, not an empty card";
  }
  // Guards the loop above: if the objects were renamed, it would skip them all and pass without
  // checking a card.
  EXPECT_GE(cards, 4);
}

TEST_F(Rewards, TheHudShowsEachAttacksPictureAndTheCoin) {
  Install();
  engine.Scenes().Load("ToonEnv");
  engine.RunFrames(2, kDt);
  UiTextureStore& textures = UiSystem::Ensure().Textures();
  const UiTextureId coin = ImageAt("Canvas/Coins/CoinIcon").picture.texture;
  ASSERT_TRUE(textures.Valid(coin));
  EXPECT_EQ(coin, game_pictures::Coin().texture);
  std::vector<UiTextureId> seen;
  for (int i = 0; i < 10; ++i) {
    const std::string path = "Canvas/AttackBar/Attack" + std::to_string(i) + "/Picture";
    const UiTextureId id = ImageAt(path).picture.texture;
    ASSERT_TRUE(textures.Valid(id)) << path;
    EXPECT_EQ(textures.Width(id), game_pictures::kPortraitSize);
    // Compares texture ids, not pixels: two attacks sharing one texture would show up here as the
    // same id.
    for (UiTextureId other : seen) EXPECT_NE(other, id) << path;
    seen.push_back(id);
    // Some pixels of the picture are the unit's, not the clear background.
    const std::uint8_t* px = textures.Pixels(id);
    int opaque = 0;
    for (int k = 0; k < textures.Width(id) * textures.Height(id); ++k) opaque += px[k * 4 + 3] == 255;
    EXPECT_GT(opaque, 200) << path;
  }
}

}  // namespace
}  // namespace rubble
