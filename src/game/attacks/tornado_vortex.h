#pragma once
// The tornado template's swirl: what makes caught bodies of any mass fly. The tornado's own pull
// is a plain force, which moves a 2 kg piece but not an 800 kg car; this adds, to every body the
// tornado holds, a mass-independent updraft, a spin about the funnel and a drag toward the funnel
// wall, and spins the funnel's visuals. It acts only while the tornado is shown.
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace rubble {

class SceneObject;

struct TornadoVortex : ComponentOf<TornadoVortex> {
  float lift = 20;           ///< upward acceleration at the foot, m/s², falling to 0 at height
  float height = 40;         ///< height of the updraft above the tornado's origin, world units
  float swirl = 14;          ///< acceleration along the spin, m/s²
  float inward = 18;         ///< acceleration toward the axis at funnelRadius, m/s²
  float funnelRadius = 8;    ///< world units
  float damping = 0.9f;      ///< velocity lost per second while held (keeps the swirl bounded)
  float spinSpeed = 240;     ///< turn of the visuals, degrees per second
  Handle<SceneObject> visuals;  ///< spun about its up axis every frame; may be empty

  void OnFixedStep() override;
  void OnFrame() override;
};

}  // namespace rubble
