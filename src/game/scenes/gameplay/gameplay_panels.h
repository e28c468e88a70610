#pragma once
// The gameplay screen's buttons and modal panels on top of the HUD: the pause button (and the
// back key), the pause, result, offer, no-internet and rate panels with their buttons bound to
// GamePlayBtns, the three loading screens, and the layers that keep taps on a pop-up from
// reaching the city or the attack bar.
namespace rubble {

class Engine;
struct GameplayHud;

/// Adds GamePlayBtns to the HUD's session object and builds its buttons and panels.
void AddGameplayPanels(Engine& engine, GameplayHud& hud);

}  // namespace rubble
