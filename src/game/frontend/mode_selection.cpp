/*
 * Keeps the environment choice in three places at once: the highlighted button, the mode in
 * PlayerStore and the loading screen's target. Choose sets all three, whether OnStart calls it
 * with the stored mode or a press does. NextButton only reveals the loading screen, so the target
 * has to be set before it runs.
 */
#include "game/frontend/mode_selection.h"

#include "game/core/player_store.h"
#include "game/frontend/loading_screen.h"
#include "game/services/analytics.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/tween.h"

namespace rubble {

const char* ModeSelection::SceneOf(int mode) {
  switch (mode) {
    case 1: return "ToonEnv";
    case 2: return "RobotEnv";
    case 3: return "RealEnv";
    default: return nullptr;
  }
}

void ModeSelection::OnStart() {
  const int open = PlayerStore::GetOpenLevelNumber();
  auto lockShown = [&](std::size_t i, bool on) {
    if (i < envLock.size())
      if (SceneObject* o = envLock[i].Get()) o->SetActive(on);
  };
  // With open at 2, environment 2 loses its lock and 3 keeps it; from 3 up both are open, and
  // below 2 the locks stay as the scene has them.
  if (open == 2) {
    lockShown(0, false);
    lockShown(1, true);
  } else if (open >= 3) {
    lockShown(0, false);
    lockShown(1, false);
  }
  Input::SetMultiTouchEnabled(false);
  if (PlayerStore::GetSound() != PlayerStore::kOn) AudioListener::SetPause(true);
  // Start from the stored environment, so that next before any choice enters the city that the
  // analytics event (which reads the stored mode) names.
  const int stored = PlayerStore::GetMode();
  Choose(SceneOf(stored) ? stored : 1);
}

void ModeSelection::ModeSelected(int m) {
  Choose(m);
  if (SoundSource* s = selectButtonSound.Get()) s->Play();
}

void ModeSelection::Choose(int m) {
  for (const Handle<Image>& b : buttons) {
    Image* img = b.Get();
    if (!img) continue;
    // A running enlargement must stop first, or it would go on overwriting the scale reset below.
    Tweens::Cancel(img->Object());
    img->Object().GetTransform().SetLocalScale({1, 1, 1});
    img->material.reset();
  }
  if (m >= 1 && m <= static_cast<int>(buttons.size()))
    if (Image* chosen = buttons[static_cast<std::size_t>(m - 1)].Get()) {
      Tweens::ScaleTo(chosen->Object(), {1.2f, 1.2f, 1.2f}, 0.25f);
      chosen->material = shineMat;
    }
  PlayerStore::SetMode(m);
  // With 2 open, choosing 3 is still stored and highlighted, but 2 >= 3 fails and next is
  // disabled.
  if (Button* next = nextButton.Get()) next->SetInteractable(PlayerStore::GetOpenLevelNumber() >= m);
  if (const char* scene = SceneOf(m))
    if (LoadingScreen* l = loadingScreen.Get()) l->sceneToLoad = scene;
}

void ModeSelection::NextButton() {
  if (LoadingScreen* l = loadingScreen.Get()) l->Object().SetActive(true);
  Input::SetMultiTouchEnabled(true);
  Analytics::LogEvent("EnvSelection", "EnvSelected", static_cast<float>(PlayerStore::GetMode()));
}

void ModeSelection::BackButton() {
  if (SoundSource* s = normalButtonSound.Get()) s->Play();
  Engine::Current().Scenes().Load(1);
}

}  // namespace rubble
