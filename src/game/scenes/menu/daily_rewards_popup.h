#pragma once
// The main menu's daily rewards: the pop-up with ten day buttons in their three looks, the
// countdown texts, the button that opens it (with its highlight when a reward waits), and the
// calendar and countdown components. The countdown's duration and texts come from
// data/menu/daily_rewards.json.
namespace rubble {

class Engine;
class SceneObject;

/// Builds the pop-up on canvas and the components on session.
void BuildDailyRewards(Engine& engine, SceneObject& canvas, SceneObject& session);

}  // namespace rubble
