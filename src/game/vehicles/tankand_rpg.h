#pragma once
// The ground attack: instead of striking the city itself it hands the player a tank (type 0)
// or a soldier with a rocket launcher (type 1). Choosing one places its copy at a random spawn
// point, switches from the main camera to the copy's own view, shows that type's on-screen
// controls and exit button, hides the attack bars and starts the tank music; the exit button
// or a second press of the same type brings the main view, the bars and the main music back.
// Lives on the launcher object that the attack selection enables while "Tank" is selected.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

class SceneObject;
class SoundSource;
struct UiMaterial;

struct TankandRPG : ComponentOf<TankandRPG> {
  static constexpr int kTank = 0;
  static constexpr int kSoldier = 1;

  std::shared_ptr<const UiMaterial> shineMat;   ///< highlight material of the selected type's button
  Handle<SceneObject> mainAttacksBar;           ///< bar of attack types, hidden while driving
  Handle<SceneObject> variantsBar;              ///< bar of attack variants, hidden while driving
  Handle<SceneObject> tankExit;                 ///< exit button shown while the tank is driven
  Handle<SceneObject> crossButton;              ///< exit button shown while the soldier is played
  std::vector<Handle<SceneObject>> attackButtons;  ///< 0 tank, 1 soldier; each an Image with a first child
  std::vector<Handle<SceneObject>> attackPrefabs;  ///< 0 tank, 1 soldier; each with its own camera, movement and weapon
  std::vector<Handle<SceneObject>> spawnPoints;    ///< positions with rotation
  Handle<SceneObject> mainCamera;               ///< hidden while a vehicle is driven
  Handle<SoundSource> selectSound;
  Handle<SceneObject> tankController;           ///< on-screen controls of the tank
  Handle<SceneObject> rpgController;            ///< on-screen controls of the soldier
  /// One copy per template, made at the first choice (empty until then: a choice made before
  /// the launcher's first frame keeps its copies).
  std::vector<Handle<SceneObject>> attacks;
  int selectedAttack = -1;                      ///< -1 for none

  /// Type button handler (0 or 1); -1 (the exit buttons) or the selected type leaves.
  void SelectAttack(int no);
  /// Places and shows the selected type's copy with its controls.
  void Launch();
  /// One copy of each template in order, index appended to the name, hidden.
  void IntializeAttacks();
  /// The selected type's copy when it is not shown yet, else nullptr.
  SceneObject* GetAttack();

  void OnDisable() override;

 private:
  void SetHighlight(int type, bool on);
  void ShowCopy(int type, bool on);
  static void Show(const Handle<SceneObject>& o, bool on);
};

}  // namespace rubble
