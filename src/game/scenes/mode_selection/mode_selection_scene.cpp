#include "game/scenes/mode_selection/mode_selection_scene.h"

#include <memory>
#include <string>

#include "game/frontend/loading_screen.h"
#include "game/frontend/mode_selection.h"
#include "game/frontend/ui_kit.h"
#include "platform/audio/procedural_sounds.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace rubble {
namespace {

using ui_kit::Kit;
constexpr const char* kMode = "ModeSelection";

struct EnvLook {
  const char* name;
  const char* label;
  Color color;
  const char* lockText;
};
constexpr EnvLook kEnvs[] = {
    {"ToonButton", "TOON CITY", {0.95f, 0.6f, 0.25f, 1}, ""},
    {"RobotButton", "ROBOT CITY", {0.35f, 0.55f, 0.8f, 1}, "Win level 1 to open"},
    {"RealButton", "REAL CITY", {0.45f, 0.6f, 0.4f, 1}, "Win level 2 to open"},
};

}  // namespace

void BuildModeSelection(Engine& engine) {
  Kit kit(engine);
  const ProceduralSounds& clips = ProceduralSounds::Shared();
  SceneObject& session = engine.CreateObject("EnvSelection");
  SceneObject& sounds = engine.CreateObject("Sounds", &session);
  SoundSource& click = sounds.AddComponent<SoundSource>();
  click.clip = clips.click;
  SceneObject& selectObject = engine.CreateObject("SelectSound", &sounds);
  SoundSource& select = selectObject.AddComponent<SoundSource>();
  select.clip = clips.click;

  SceneObject& canvas = kit.Canvas("Canvas", 0);
  kit.Fill(kit.Stretched("Background", canvas), Color{0.1f, 0.14f, 0.22f, 1}).raycastTarget = false;
  kit.Label(kit.Element("Title", canvas, {0.5f, 0}, {1400, 120}, {0, 130}), "CHOOSE A CITY", 96);

  std::vector<Handle<Image>> buttons;
  std::vector<Handle<SceneObject>> locks;
  for (int i = 0; i < 3; ++i) {
    const EnvLook& env = kEnvs[i];
    SceneObject& b = kit.Element(env.name, canvas, {0.5f, 0.5f}, {480, 380}, {(static_cast<float>(i) - 1) * 560, 0});
    Image& image = kit.Fill(b, env.color);
    b.AddComponent<Button>().Bind(session, kMode, "ModeSelected" + std::to_string(i + 1));
    SceneObject& picture = kit.Element("Picture", b, {0.5f, 0.4f}, {400, 220});
    kit.Fill(picture, Color{env.color.r * 0.6f, env.color.g * 0.6f, env.color.b * 0.6f, 1}).raycastTarget = false;
    // A skyline of three blocks as the environment's picture.
    for (int k = 0; k < 3; ++k) {
      const float h = 80.0f + 50.0f * static_cast<float>((k + i) % 3);
      kit.Fill(kit.Element("Block" + std::to_string(k), picture, {0, 1}, {90, h}, {40.0f + 120.0f * static_cast<float>(k), 0}),
               Color{env.color.r * 0.35f, env.color.g * 0.35f, env.color.b * 0.35f, 1})
          .raycastTarget = false;
    }
    kit.Label(kit.Element("Label", b, {0.5f, 1}, {460, 90}, {0, -20}), env.label, 52);
    buttons.emplace_back(image);
    if (i > 0) {
      // The lock shows over the picture but lets the press through: a locked city can be
      // looked at, not entered.
      SceneObject& lock = kit.Stretched("Lock", b);
      kit.Fill(lock, Color{0, 0, 0, 0.6f}).raycastTarget = false;
      kit.Label(kit.Element("Text", lock, {0.5f, 0.4f}, {460, 80}), "LOCKED", 64).color = ui_kit::kGold;
      kit.Label(kit.Element("Hint", lock, {0.5f, 0.6f}, {460, 60}), env.lockText, 34);
      locks.emplace_back(lock);
    }
  }

  kit.ButtonAt("BackButton", canvas, {0, 1}, {300, 110}, {480, -60}, "BACK", session, kMode, "BackButton");
  SceneObject& next = kit.ButtonAt("NextButton", canvas, {1, 1}, {340, 120}, {-60, -60}, "NEXT", session, kMode, "NextButton",
                                   ui_kit::kAccept);
  LoadingScreen& load = kit.Loading("LoadingScreen", canvas, "ToonEnv", true);

  auto shine = std::make_shared<UiMaterial>(UiMaterial{"shine", Color{1.0f, 0.9f, 0.5f, 1}});
  session.AddConfigured<ModeSelection>([&](ModeSelection& m) {
    m.shineMat = shine;
    m.buttons = buttons;
    m.envLock = locks;
    m.nextButton = next.GetComponent<Button>();
    m.loadingScreen = load;
    m.normalButtonSound = click;
    m.selectButtonSound = select;
  });
}

void RegisterModeSelectionScene(SceneManager& scenes) { scenes.Register(kModeSelectionScene, BuildModeSelection); }

}  // namespace rubble
