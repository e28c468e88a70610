#pragma once
// The first-shot hints of a gameplay scene: a chain that asks the player to select an attack,
// choose a missile, tap a building and drag to look around; each hint goes when the player
// does what it asks (or taps its OK), and the chain does not come back once acknowledged.
// Also the scene's prompt line.
namespace rubble {

class Engine;
struct GameplayHud;

void AddFirstShotHints(Engine& engine, GameplayHud& hud);
void RegisterFirstShotHintTypes();

}  // namespace rubble
