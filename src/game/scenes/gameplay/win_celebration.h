#pragma once
// The moment a level is won, on the level-complete panel: the stars the win earned pop in one
// after another, a burst of confetti falls and the reward punches up. It runs in real time,
// since the world is stopped behind the panel, and restarts each time the panel is shown.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/math/vec2.h"

namespace rubble {

struct Image;

struct WinCelebration : ComponentOf<WinCelebration> {
  /// The three stars, left to right.
  std::vector<Handle<Image>> stars;
  /// What punches up once the stars are in (the reward line).
  Handle<SceneObject> reward;
  /// Where the confetti is laid (the panel).
  Handle<SceneObject> confettiLayer;

  /// Seconds before the first star, and between stars.
  static constexpr float kFirstStar = 0.2f;
  static constexpr float kStarGap = 0.3f;
  static constexpr int kConfetti = 36;
  static constexpr float kConfettiSeconds = 2.2f;

  void OnEnable() override;
  void OnFrame() override;
  /// Stars shown lit by the last start (0 before).
  int LitStars() const { return lit; }

 private:
  struct Piece {
    Handle<SceneObject> object;
    Vec2 position, velocity;
    float spin = 0;
  };
  void MakeConfetti();
  float age = 0;
  int lit = 0;
  std::vector<Piece> confetti;
};

}  // namespace rubble
