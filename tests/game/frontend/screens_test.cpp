// The screens' words and what they show: the string table (English unless the store or the
// locale says otherwise, the quoted Chinese question byte for byte, every language with every
// text), one name per item across the data files, the garage's price/owned/selected states, the
// level list's city and best results, and the rate and policy panels of the menu.
#include "frontend_fixture.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "game/core/game_text.h"
#include "game/core/lock_attacks.h"
#include "game/core/player_store.h"
#include "game/frontend/machine_selection.h"
#include "game/scenes/mode_selection/mode_selection_scene.h"
#include "platform/input/device.h"
#include "platform/services/rate_prompt.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

using test::FrontEndTest;

// Sets (or clears, for nullptr) a locale variable for one test and puts it back afterwards.
class ScopedEnv {
 public:
  // The old value is copied into a string because the pointer from getenv may no longer hold it
  // after setenv. The name is kept as a bare pointer, so it has to outlive this object, as the
  // literals used here do.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  // A variable that was unset before is unset again, not set to an empty string. Nested objects
  // unwind in reverse order, so an inner one gives back the value the outer one had set.
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A file that is missing or malformed makes parse throw, which fails the calling test at once
// instead of handing it an empty table.
nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

class StringTable : public ::testing::Test {
 protected:
  SettingsStore store;
  // LC_ALL and LC_MESSAGES are cleared so that the machine running the tests cannot decide the
  // language; LANG then starts from a value that means English.
  ScopedEnv all{"LC_ALL", nullptr}, messages{"LC_MESSAGES", nullptr}, lang{"LANG", "C.UTF-8"};
};

TEST_F(StringTable, EnglishUnlessTheStoreOrTheLocaleSaysOtherwise) {
  struct Case {
    const char* stored;  // nullptr: no "Language" key
    const char* lang;
    const char* expected;
  };
  // The stored language wins over the locale. An unknown one, stored ("tlh") or from the locale
  // ("fr_FR"), ends in English.
  for (const Case c : {Case{nullptr, "C.UTF-8", "en"}, Case{nullptr, "zh_CN.UTF-8", "zh"}, Case{"zh", "en_GB.UTF-8", "zh"},
                       Case{"en", "zh_CN.UTF-8", "en"}, Case{"tlh", "C", "en"}, Case{nullptr, "fr_FR.UTF-8", "en"}}) {
    ScopedEnv locale("LANG", c.lang);
    // The store is shared by the rounds of this loop, so a round without a stored language has to
    // remove what the round before it wrote.
    if (c.stored) store.SetString("Language", c.stored);
    else store.DeleteKey("Language");
    EXPECT_EQ(GameText::Language(), c.expected) << (c.stored ? c.stored : "-") << " / " << c.lang;
  }
  // The last round deleted the stored language and LANG is back to "C.UTF-8", so the Chinese
  // answer can come from LC_ALL alone.
  ScopedEnv overrides("LC_ALL", "zh_TW.UTF-8");
  EXPECT_EQ(GameText::Language(), "zh") << "LC_ALL comes before LANG";
}

TEST_F(StringTable, TheQuotedPurchaseQuestionKeepsItsBytesInChinese) {
  EXPECT_EQ(LockAttacks::PurchaseQuestion(300), "Buy this weapon for 300 coins?");
  // The language given in the call is enough: nothing is stored yet, and the line above still gets
  // English.
  EXPECT_EQ(LockAttacks::PurchaseQuestion(1200, "zh"),
            "\xE8\xB4\xAD\xE4\xB9\xB0\xE8\xBF\x99\xE4\xB8\xAA\xE6\xAD\xA6\xE5\x99\xA8\xE8\x8A\xB1\xE8\xB4\xB9 1200 "
            "\xE9\x87\x91\xE5\xB8\x81\xEF\xBC\x9F");
  // From here the one-argument form answers in Chinese as well, and a price of 0 is written out as
  // a digit.
  store.SetString("Language", "zh");
  EXPECT_EQ(LockAttacks::PurchaseQuestion(0), "购买这个武器花费 0 金币？");
}

// A screen speaks one language only if every language has every text.
TEST_F(StringTable, EveryLanguageHasEveryText) {
  const nlohmann::json table = ReadJson(GameText::DataFolder() / "strings.json");
  ASSERT_TRUE(table.contains("en"));
  for (const auto& [language, texts] : table.items()) {
    // English is the yardstick: its keys are looked up in every language, itself included. A key
    // that another language has and English lacks is not noticed.
    for (const auto& [key, text] : table["en"].items()) {
      EXPECT_TRUE(texts.contains(key)) << language << " lacks " << key;
      // The same placeholders in every language.
      for (std::size_t at = text.get<std::string>().find('{'); at != std::string::npos;
           at = text.get<std::string>().find('{', at + 1)) {
        // Cuts out the placeholder with both braces. In "Buy {name}!" the brace opens at 4 and
        // closes at 9, so 9 - 4 + 1 = 6 characters give "{name}".
        const std::string mark = text.get<std::string>().substr(at, text.get<std::string>().find('}', at) - at + 1);
        // The EXPECT above does not stop the loop, and reading an absent key from a const json
        // object is undefined, so the lookup is guarded here.
        if (texts.contains(key)) {
          EXPECT_NE(texts[key].get<std::string>().find(mark), std::string::npos) << language << "." << key;
        }
      }
    }
  }
}

TEST_F(StringTable, BadOrMissingFileShowsKeysAndSaysSo) {
  const auto file = std::filesystem::temp_directory_path() / "rubble_strings_test.json";
  {
    // The braces around this stream close the file, so its text is on disk before UseFile is told
    // about it.
    std::ofstream out(file);
    // Two faults in valid JSON: "n" holds a number where a text belongs, and "zh" holds a string
    // where a table of texts belongs.
    out << R"({"en": {"a": "A", "n": 5}, "zh": "nope"})";
  }
  Log::SetConsoleEcho(false);
  Log::Clear();
  GameText::UseFile(file);
  EXPECT_EQ(GameText::Get("a", "zh"), "A") << "English stands in for a language the file lacks";
  EXPECT_EQ(GameText::Get("n"), "n") << "a text that is no text shows its key";
  GameText::UseFile(std::filesystem::temp_directory_path() / "rubble_no_such_strings.json");
  EXPECT_EQ(GameText::Get("purchase.buy"), "purchase.buy");
  bool reported = false;
  for (const auto& line : Log::Lines()) reported = reported || line.text.find("does not exist") != std::string::npos;
  EXPECT_TRUE(reported);
  // The empty path goes back to the game's own table, as the next line shows. The choice is
  // static, so leaving it out would let later tests read the wrong file.
  GameText::UseFile({});
  EXPECT_EQ(GameText::Get("purchase.buy"), "BUY");
  std::filesystem::remove(file);
  Log::SetConsoleEcho(true);
}

// Every item the player can pick (missile and meteor types, strike units, machines) has a
// name of its own: "Wasp" is one missile, not also a helicopter and a machine.
TEST(ItemNames, EveryItemHasANameOfItsOwn) {
  const std::filesystem::path data = GameText::DataFolder();
  std::map<std::string, std::string> owner;  // short name -> where it was first seen
  // Drops what comes before the first underscore, so "A_Wasp" and "B_Wasp" collide as "Wasp"; a
  // name without an underscore is used whole. emplace leaves an existing entry alone, so on a
  // clash the iterator points at the first owner and the message can name both.
  auto take = [&](const std::string& full, const std::string& where) {
    const auto cut = full.find('_');
    const std::string name = cut == std::string::npos ? full : full.substr(cut + 1);
    const auto [it, fresh] = owner.emplace(name, where + " " + full);
    EXPECT_TRUE(fresh) << "\"" << name << "\" names " << it->second << " and " << where << " " << full;
  };
  const nlohmann::json missiles = ReadJson(data / "attacks" / "missiles.json");
  for (const auto& t : missiles["templates"]) take(t["name"], "missiles.json");
  // A std::function, because the lambda has to call itself by name. It visits objects and arrays
  // at any depth and takes each string found under "name"; other values end the descent.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
    if (j.is_object()) {
      if (j.contains("name") && j["name"].is_string()) take(j["name"], "strike.json");
      for (const auto& [k, v] : j.items()) walk(v);
    } else if (j.is_array()) {
      for (const auto& v : j) walk(v);
    }
  };
  walk(ReadJson(data / "attacks" / "strike.json"));
  const nlohmann::json machines = ReadJson(data / "machines.json");
  for (const auto& m : machines["machines"]) take(m["name"], "machines.json");
  // Without a lower limit, empty lists would pass, as there would be nothing to clash.
  EXPECT_GE(owner.size(), 12u);
}

// Dearer machines are better: never slower, never slower to reload.
TEST(ItemNames, MachinesGrowWithTheirPrice) {
  // Held by value: ReadJson returns a temporary and the index yields a reference into it, which
  // would dangle after this line.
  const auto machines = ReadJson(GameText::DataFolder() / "machines.json")["machines"];
  for (std::size_t i = 1; i < machines.size(); ++i) {
    const auto &a = machines[i - 1], &b = machines[i];
    EXPECT_LE(a["price"].get<int>(), b["price"].get<int>());
    // Machines at the same price are not ranked against each other. Where the price rises, the
    // speed must rise strictly and fireRate must fall, a lower value being the quicker reload.
    if (a["price"].get<int>() == b["price"].get<int>()) continue;
    EXPECT_GT(b["speed"].get<double>(), a["speed"].get<double>()) << b["name"];
    EXPECT_LT(b["fireRate"].get<double>(), a["fireRate"].get<double>()) << b["name"];
  }
}

class Screens : public FrontEndTest {
 protected:
  // Installs the game and then loads the scene, with two frames for it to settle. What the screen
  // should show from the player's records is stored before this call.
  void Open(const std::string& scene) {
    Install();
    engine.Scenes().Load(scene);
    engine.RunFrames(2, kDt);
  }
  std::string TextAt(const std::string& path) {
    return Do({{"cmd", "get"}, {"path", path}, {"component", "Text"}, {"field", "text"}})["value"].get<std::string>();
  }
};

TEST_F(Screens, GarageShowsPriceOwnedAndSelected) {
  // Enough for the machine at 2500 but not for both: the 500 left over make the one at 4000
  // unaffordable further down.
  PlayerStore::SetCoins(3000);
  Open("Garage");
  machineSelection& m = *engine.FindFirst<machineSelection>();
  EXPECT_EQ(TextAt("Canvas/Selection/PriceBox/Price"), "SELECTED") << "the free machine, in use";
  EXPECT_FALSE(Shown("Canvas/Selection/PriceBox/CoinIcon"));
  Press("Canvas/Selection/NextButton");
  EXPECT_EQ(TextAt("Canvas/Selection/PriceBox/Price"), "2500");
  EXPECT_TRUE(Shown("Canvas/Selection/PriceBox/CoinIcon"));
  EXPECT_TRUE(m.buyButton->Interactable());
  Press("Canvas/Selection/Locked/BuyButton");
  EXPECT_EQ(TextAt("Canvas/BuyPanel/Card/Title"), "Buy Rhino for 2500 coins?");
  Press("Canvas/BuyPanel/Card/YesButton");
  EXPECT_EQ(TextAt("Canvas/Selection/PriceBox/Price"), "SELECTED") << "bought and chosen";
  // The congratulations panel opened by the purchase is closed before the garage's own buttons are
  // pressed again.
  Press("Canvas/CongratsPanel/Card/OkButton");
  Press("Canvas/Selection/PrevButton");
  EXPECT_EQ(TextAt("Canvas/Selection/PriceBox/Price"), "OWNED");
  // The selection stands on the first machine, so two steps pass the one just bought and reach the
  // third.
  Press("Canvas/Selection/NextButton");
  Press("Canvas/Selection/NextButton");
  EXPECT_EQ(TextAt("Canvas/Selection/PriceBox/Price"), "4000");
  EXPECT_FALSE(m.buyButton->Interactable()) << "500 coins left do not cover 4000";
  // A window in each door: the machine behind a closed door shows through it.
  EXPECT_NE(engine.FindByPath("Garage/Door3/LeftWing/Bottom"), nullptr);
  EXPECT_NE(engine.FindByPath("Garage/Door3/LeftWing/Top"), nullptr);
  EXPECT_EQ(engine.FindByPath("Garage/Door3/LeftWing/Panel"), nullptr) << "no solid wing";
}

TEST_F(Screens, CityLocksNameTheCityAndTheLevelListShowsBestResults) {
  PlayerStore::SetOpenLevelNumber(3);
  PlayerStore::SetMode(2);
  // Shown below as minutes and seconds: 127 = 2 * 60 + 7, so "2:07", with the fraction left out.
  // The 90 that follows must not replace it.
  PlayerStore::RecordTimeLeft("RobotEnv", 1, 127.4f);
  PlayerStore::RecordTimeLeft("RobotEnv", 1, 90);  // worse: kept out
  PlayerStore::RecordTimeLeft("ToonEnv", 2, 30);    // another city
  Open("ModeSelection");
  EXPECT_EQ(TextAt("Canvas/RobotButton/Lock/Hint"), "Win level 1 in TOON CITY to open");
  EXPECT_EQ(TextAt("Canvas/RealButton/Lock/Hint"), "Win level 2 in TOON or ROBOT CITY to open");
  Press("Canvas/LevelsButton");
  ASSERT_TRUE(Shown("Canvas/LevelList"));
  EXPECT_EQ(TextAt("Canvas/LevelList/Title"), "ROBOT CITY: CHOOSE A LEVEL");
  EXPECT_EQ(TextAt("Canvas/LevelList/Scroll/Content/Level1/Best"), "BEST 2:07 LEFT");
  EXPECT_EQ(TextAt("Canvas/LevelList/Scroll/Content/Level2/Best"), "NOT WON YET") << "open, but not won in this city";
  EXPECT_EQ(TextAt("Canvas/LevelList/Scroll/Content/Level5/Best"), "") << "locked";
}

TEST_F(Screens, RateAsksInTheGameAndTheStorePageOpensOnce) {
  std::vector<std::string> opened;
  RatePrompt prompt(RatePromptConfig{}, store, [] { return 0.0; });
  // From the first scene, so that the advertising facade (which opens the store page) is there.
  Install();
  ASSERT_TRUE(engine.Scenes().Load(0));
  Advance(8);
  // The advert and the daily rewards further down may or may not be up at this point, so each is
  // closed just when it is shown.
  if (Shown("ServiceScreens/FullScreenAd")) Press("ServiceScreens/FullScreenAd/CloseButton");
  Advance(0.5);
  ASSERT_EQ(Scene(), "MainMenu");
  if (Shown("Canvas/DailyRewards")) Press("Canvas/DailyRewards/Card/CloseButton");
  // Set after the start-up, so the list counts the pages opened from the RATE press on. The hook
  // writes to the local list by reference.
  Device::SetOpenHook([&](const std::string& url) { opened.push_back(url); });
  Press("Canvas/RateButton");
  Advance(kDt);
  EXPECT_TRUE(Shown("ServiceScreens/RateDialog")) << "RATE shows the rating dialog";
  // Taken before the dialog's own button is pressed; comparing with it afterwards shows that this
  // second press opened no further page.
  const std::size_t pages = opened.size();
  ASSERT_EQ(pages, 1u) << "the menu's RATE opens the store page";
  Press("ServiceScreens/RateDialog/Card/RateButton");
  Advance(kDt);
  EXPECT_FALSE(Shown("ServiceScreens/RateDialog"));
  EXPECT_EQ(opened.size(), pages) << "the store page opened with the menu's press, not again";
}

TEST_F(Screens, ReadPolicyShowsThePolicyTextInAScrollingPanel) {
  std::vector<std::string> opened;
  Open("MainMenu");
  Device::SetOpenHook([&](const std::string& url) { opened.push_back(url); });
  Press("Canvas/PrivacyButton");
  Press("Canvas/PrivPolicy/Card/WebButton");
  ASSERT_EQ(opened.size(), 1u) << "the policy's address still opens";
  ASSERT_TRUE(Shown("Canvas/PolicyPanel"));
  const std::string text = TextAt("Canvas/PolicyPanel/Card/Scroll/Content/Text");
  EXPECT_NE(text.find("Privacy Policy"), std::string::npos);
  EXPECT_NE(text.find("Contact"), std::string::npos) << "the whole file";
  auto* scroll = engine.FindByPath("Canvas/PolicyPanel/Card/Scroll")->GetComponent<ScrollView>();
  // Far more than the text is long. The position has to stop at the end, where the normalized y is
  // close to 1.
  scroll->ScrollBy({0, -10000});
  EXPECT_GT(scroll->NormalizedPosition().y, 0.99f) << "it scrolls to its end";
  Press("Canvas/PolicyPanel/Card/CloseButton");
  EXPECT_FALSE(Shown("Canvas/PolicyPanel"));
  EXPECT_TRUE(Shown("Canvas/PrivPolicy")) << "back to the notice it was opened from";
}

}  // namespace
}  // namespace rubble
