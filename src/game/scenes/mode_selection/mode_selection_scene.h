#pragma once
// The environment screen "ModeSelection": the three cities, locked until progress opens them,
// next (through a loading screen to the chosen city) and back to the main menu; and its level
// list, which shows the best result of every level in the chosen city.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

class Engine;
class SceneManager;
struct Image;
struct Text;

inline constexpr const char* kModeSelectionScene = "ModeSelection";

/// On the level list: its title names the chosen city, and each level's label shows the most
/// countdown time left on a win there ("not won yet" on an open level never won).
struct LevelRecords : ComponentOf<LevelRecords> {
  Handle<Text> title;
  std::vector<Handle<Text>> bestTexts;  ///< per level, 1 first
  /// Three per level (level 1's first): the stars the city's best win there earned, shown lit,
  /// the rest dark; the row is hidden on a level never won in the city.
  std::vector<Handle<Image>> stars;
  void OnEnable() override;
  void Refresh();
};

void BuildModeSelection(Engine& engine);
void RegisterModeSelectionScene(SceneManager& scenes);
void RegisterModeSelectionTypes();

}  // namespace rubble
