/*
 * Builds the name tables through which Reflection reads, changes and operates render components. A
 * Field ties a name to a data member, some with a lowest and highest number; a Value is worked out
 * from a const component when asked; an Op ties a name to a call. The entries are member pointers
 * and capture-free lambdas, so no component has to exist when they are built.
 */
#include "platform/render/render_reflection.h"

#include "platform/core/reflection.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_processing.h"
#include "platform/render/trail_renderer.h"

namespace rubble {

void RegisterRenderTypes() {
  Reflection::Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView, {1, 179})  // degrees; 0 or 180 give no projection
      .Field("nearClipPlane", &Camera::nearClipPlane, {1e-4, 1e6})
      .Field("farClipPlane", &Camera::farClipPlane, {1e-4, 1e6})
      .Field("depth", &Camera::depth)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize, {1e-4, 1e6})
      .Field("targetInterval", &Camera::targetInterval, FieldRange{1, 1000})
      .Value("targetTexture", [](const Camera& c) { return Json(c.targetTexture); });
  // The 0 to 1 range of shadowStrength matches the clamp in Renderer::BuildView, where a strength
  // of 0 also turns the sun's shadows off.
  Reflection::Register<Light>("Light")
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity, {0, 1e6})
      .Field("shadowStrength", &Light::shadowStrength, {0, 1});
  // What an object shows: its mesh's name and size (read-only; meshes are built by code).
  Reflection::Register<MeshFilter>("MeshFilter")
      .Value("mesh", [](const MeshFilter& f) { return f.SharedMesh() ? Json(f.SharedMesh()->Name()) : Json(nullptr); })
      .Value("vertexCount", [](const MeshFilter& f) { return Json(f.SharedMesh() ? f.SharedMesh()->VertexCount() : 0); })
      .Value("triangleCount",
             [](const MeshFilter& f) { return Json(f.SharedMesh() ? f.SharedMesh()->Data().TriangleCount() : 0); })
      .Value("ownInstance", [](const MeshFilter& f) { return Json(f.HasOwnInstance()); });
  // Both values describe sub-mesh 0 alone, so an object with several materials reports just its
  // first. Without a material there they are null.
  Reflection::Register<MeshRenderer>("MeshRenderer")
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows)
      .Value("material", [](const MeshRenderer& r) -> Json {
        const Material* m = r.MaterialFor(0);
        return m ? Json(m->Name()) : Json(nullptr);
      })
      .Value("color", [](const MeshRenderer& r) -> Json {
        const Material* m = r.MaterialFor(0);
        return m ? ToJson(m->GetColor()) : Json(nullptr);
      });
  // Stop goes through a lambda, which fixes the operation to the call without arguments.
  Reflection::Register<ParticleSystem>("ParticleSystem")
      .Field("rateOverTime", &ParticleSystem::rateOverTime, {0, 1e6})  // per second; at most maxParticles live
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Value("isPlaying", [](const ParticleSystem& p) -> Json { return p.IsPlaying(); })
      .Value("particleCount", [](const ParticleSystem& p) -> Json { return p.ParticleCount(); })
      .Op("Play", &ParticleSystem::Play)
      .Op("Stop", std::function<void(ParticleSystem&)>([](ParticleSystem& p) { p.Stop(); }))
      .Op("Clear", &ParticleSystem::Clear);
  // A time of 0 is within range: Renderer::BuildEffects checks for it before dividing and gives
  // the points age 0.
  Reflection::Register<TrailRenderer>("TrailRenderer")
      .Field("time", &TrailRenderer::time, {0, 1000})  // seconds a point lives: the trail keeps every point that long
      .Field("emitting", &TrailRenderer::emitting)
      .Value("positionCount", [](const TrailRenderer& t) -> Json { return t.PositionCount(); })
      .Op("Clear", &TrailRenderer::Clear);
  // positionCount is the number of stored points. The closing point of a looped line is added only
  // while drawing and is not counted.
  Reflection::Register<LineRenderer>("LineRenderer")
      .Field("startWidth", &LineRenderer::startWidth, {0, 1e6})
      .Field("endWidth", &LineRenderer::endWidth, {0, 1e6})
      .Value("positionCount", [](const LineRenderer& l) -> Json { return l.PositionCount(); });
  // Reports the numbers as stored in the profile. The renderer clamps its own copy, so an
  // intensity of 1.5 reads as 1.5 here and is drawn as 1.
  Reflection::Register<PostProcessingVolume>("PostProcessingVolume")
      .Value("vignette", [](const PostProcessingVolume& v) -> Json {
        if (!v.profile) return nullptr;
        const Vignette& g = v.profile->vignette;
        return Json{{"active", g.active}, {"intensity", g.intensity}, {"smoothness", g.smoothness}};
      });
}

}  // namespace rubble
