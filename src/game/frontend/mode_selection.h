#pragma once
// The environment screen: three environment buttons (toon, robot, real city), locks opened by
// progress, the chosen one enlarged and shining, and next/back. Next shows the loading screen
// whose target the choice set.
#include <memory>
#include <vector>

#include "platform/audio/sound_source.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace rubble {

struct LoadingScreen;

struct ModeSelection : ComponentOf<ModeSelection> {
  /// Gameplay scene of environment m (1-based).
  static const char* SceneOf(int mode);

  std::shared_ptr<const UiMaterial> shineMat;
  std::vector<Handle<Image>> buttons;       ///< index = environment − 1
  std::vector<Handle<SceneObject>> envLock;  ///< [0] over environment 2, [1] over environment 3
  Handle<Button> nextButton;
  Handle<LoadingScreen> loadingScreen;
  Handle<SoundSource> normalButtonSound;
  Handle<SoundSource> selectButtonSound;

  void OnStart() override;

  void ModeSelected(int selectedMode);
  void NextButton();
  void BackButton();
  // Bound forms of ModeSelected for the three buttons.
  void ModeSelected1() { ModeSelected(1); }
  void ModeSelected2() { ModeSelected(2); }
  void ModeSelected3() { ModeSelected(3); }

 private:
  /// Everything ModeSelected does but its sound.
  void Choose(int m);
};

}  // namespace rubble
