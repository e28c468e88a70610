#pragma once
// What a player sees when coins are earned: a gold "+N" rising from where the hit struck and a
// few coins flying from there to the coin counter, which pops as they land. Purely for show:
// the balance is already stored when they start. Labels and coins are pooled, so a long
// barrage reuses the same few objects.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/math/vec2.h"
#include "platform/math/vec3.h"

namespace rubble {

struct CoinPopups : ComponentOf<CoinPopups> {
  static inline Handle<CoinPopups> instance;

  /// The canvas element the labels and coins are laid on (screen-sized, top-left anchored).
  Handle<SceneObject> layer;
  /// The counter's coin: where the flying coins land, and what pops.
  Handle<SceneObject> counter;

  /// Seconds a "+N" rises before it is gone, and how far it rises (reference units).
  static constexpr float kLabelSeconds = 1.1f;
  static constexpr float kLabelRise = 110;
  /// Seconds a coin takes to reach the counter.
  static constexpr float kFlightSeconds = 0.65f;
  /// Most labels and coins in flight at once (older ones are reused).
  static constexpr std::size_t kMaxLabels = 8;
  static constexpr std::size_t kMaxCoins = 18;

  void OnCreate() override;
  void OnFrame() override;

  /// Shows amount at a world point (the screen's middle when no camera sees it).
  void Show(Vec3 worldPoint, int amount);
  /// Shows amount at a point of the layer (reference units from its top-left corner).
  void ShowAt(Vec2 layerPoint, int amount);
  /// Labels now shown.
  int ShownLabels() const;

 private:
  struct Flying {
    Handle<SceneObject> object;
    Vec2 from, to;
    float age = 0, delay = 0;
  };
  SceneObject& Pooled(std::vector<Flying>& pool, std::size_t max, bool label);
  Vec2 CounterPoint() const;
  void Pop();

  std::vector<Flying> labels, coins;
  float popAge = 1e9f;
};

}  // namespace rubble
