/*
 * Builds a plain title screen with a single MENU button for city scene names that are still free;
 * one function registers the scenes, the other makes the button's operation reachable by name.
 */
#include "game/scenes/placeholder_city.h"

#include <string>

#include "game/frontend/ui_kit.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

struct PlaceholderCity : ComponentOf<PlaceholderCity> {
  std::string city;
  // Loads by build index, and 1 is the main menu.
  void BackToMenu() { Engine::Current().Scenes().Load(1); }
};

void Build(Engine& engine, const std::string& scene, const std::string& title) {
  ui_kit::Kit kit(engine);
  SceneObject& session = engine.CreateObject("Placeholder");
  session.AddConfigured<PlaceholderCity>([&](PlaceholderCity& p) { p.city = scene; });
  SceneObject& canvas = kit.Canvas("Canvas", 0);
  kit.Fill(kit.Stretched("Background", canvas), Color{0.16f, 0.16f, 0.2f, 1}).raycastTarget = false;
  kit.Label(kit.Element("Title", canvas, {0.5f, 0.35f}, {1600, 160}), title, 120).color = ui_kit::kGold;
  kit.Label(kit.Element("Text", canvas, {0.5f, 0.5f}, {1600, 80}), "This city is still being built.", 56);
  // Both strings must equal the names given in RegisterPlaceholderTypes.
  kit.ButtonAt("MenuButton", canvas, {0.5f, 0.7f}, {380, 120}, {}, "MENU", session, "PlaceholderCity", "BackToMenu",
               ui_kit::kAccept);
}

}  // namespace

void RegisterPlaceholderCities(SceneManager& scenes) {
  // Asking first lets a real city keep its name, provided it was registered before this call. The
  // same holds for "RealEnv" below.
  if (!scenes.Has("RobotEnv")) scenes.Register("RobotEnv", [](Engine& e) { Build(e, "RobotEnv", "ROBOT CITY"); });
  if (!scenes.Has("RealEnv")) scenes.Register("RealEnv", [](Engine& e) { Build(e, "RealEnv", "REAL CITY"); });
}

void RegisterPlaceholderTypes() {
  Reflection::Register<PlaceholderCity>("PlaceholderCity")
      .Field("city", &PlaceholderCity::city)
      .Op("BackToMenu", &PlaceholderCity::BackToMenu);
}

}  // namespace rubble
