/*
 * Turns the library's cut meshes into physical scene objects. Fracture, FractureAsync and Slice
 * read the source's shared mesh, hand it to the library with converted options, and pass the
 * resulting parts to CreateFragmentObjects, as CreateFragment does with a piece that is already
 * cut. That function copies the template once per part and fits mesh, collider, mass and motion.
 * The asynchronous route spreads the cuts and the collider hulls over frames, so it has to check
 * its objects again after each wait.
 */
#include "game/fracture/fragmenter.h"

#include <cstdio>
#include <random>

#include "fracture/fracture_job.h"
#include "fracture/fragmenter.h"
#include "fracture/mesh_slicer.h"
#include "fracture/random_source.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"

namespace rubble {
namespace {

// Cut normals come from the engine's shared generator, as everything random in the game does.
fracture::FunctionRandom EngineRandom() {
  return fracture::FunctionRandom([](float min, float max) { return Random::Range(min, max); });
}

// Gives a pointer into the filter's shared mesh without owning it, or null when the source has no
// filter or no mesh. Callers treat null as nothing to do.
const MeshData* SourceMesh(SceneObject& source) {
  auto* filter = source.GetComponent<MeshFilter>();
  return filter && filter->SharedMesh() ? &filter->SharedMesh()->Data() : nullptr;
}

}  // namespace

// The inside material is not passed on: the library's record describes only the cutting.
fracture::FractureOptions FractureOptions::ToLibrary() const {
  fracture::FractureOptions o;
  o.fragmentCount = fragmentCount;
  o.xAxis = xAxis, o.yAxis = yAxis, o.zAxis = zAxis;
  o.detectFloatingFragments = detectFloatingFragments;
  o.asynchronous = asynchronous;
  o.textureScale = textureScale, o.textureOffset = textureOffset;
  return o;
}

fracture::SliceOptions SliceOptions::ToLibrary() const {
  fracture::SliceOptions o;
  o.enableReslicing = enableReslicing;
  o.maxResliceCount = maxResliceCount;
  o.detectFloatingFragments = detectFloatingFragments;
  o.textureScale = textureScale, o.textureOffset = textureOffset;
  return o;
}

// The generator is seeded once and kept apart from the engine's, so naming fragments takes no
// draws from the sequence that picks cut normals. The fixed 4 and the 0x8000 mark a random
// (version 4) identifier: the fourth group always falls in 8000 to bfff, for example ffff is
// masked to 3fff and becomes bfff.
std::string Fragmenter::NewGuid() {
  static std::mt19937_64 generator{std::random_device{}()};
  const std::uint64_t a = generator(), b = generator();
  char text[40];
  std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFF),
                static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3FFF)),
                static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
  return text;
}

void Fragmenter::Fracture(SceneObject& sourceObject, const FractureOptions& options, SceneObject& fragmentTemplate,
                          SceneObject& parent, bool /*saveToDisk*/, const std::string& /*saveFolderPath*/) {
  const MeshData* mesh = SourceMesh(sourceObject);
  if (!mesh) return;
  fracture::FunctionRandom random = EngineRandom();
  CreateFragmentObjects(fracture::Fragmenter::Fracture(*mesh, options.ToLibrary(), random), sourceObject,
                        fragmentTemplate, parent);
}

// The handles and options are taken by value because the routine outlives the call that starts it;
// references could dangle after the first wait. On an early stop no fragments are made and
// onCompletion does not run.
Routine Fragmenter::FractureAsync(Handle<SceneObject> sourceObject, FractureOptions options,
                                  Handle<SceneObject> fragmentTemplate, Handle<SceneObject> parent,
                                  std::function<void()> onCompletion) {
  const MeshData* mesh = sourceObject ? SourceMesh(*sourceObject) : nullptr;
  if (!mesh) co_return;
  fracture::FunctionRandom random = EngineRandom();
  fracture::FractureJob job(*mesh, options.ToLibrary(), random);
  // Each step queues the last cut's pieces and makes the next cut; the step that finds enough
  // pieces builds the part meshes.
  while (job.Step()) {
    co_await NextFrame();
    // Any of the three may have been destroyed during the wait, so they are tested before being
    // used again.
    if (!sourceObject || !fragmentTemplate || !parent) co_return;
  }
  std::vector<MeshData> parts = job.TakeFragments();
  // The hulls of the fragments' colliders, a bounded number of vertices per frame; the source
  // stays whole meanwhile, so the fragments appear at once where it stood.
  std::vector<std::shared_ptr<const std::vector<Vec3>>> hulls;
  hulls.reserve(parts.size());
  std::size_t vertices = 0;
  for (const MeshData& part : parts) {
    // A part that would exceed the budget waits for the next frame, but the first part of a frame
    // is always taken, so one larger than the budget still gets through. With a limit of 4000,
    // parts of 1500, 2000 and 1000 vertices give 3500 in one frame and 1000 in the next.
    if (vertices > 0 && vertices + part.positions.size() > kHullVerticesPerFrame) {
      co_await NextFrame();
      if (!sourceObject || !fragmentTemplate || !parent) co_return;
      vertices = 0;
    }
    // Hulls are stored in part order, since CreateFragmentObjects matches them to parts by index.
    hulls.push_back(std::make_shared<const std::vector<Vec3>>(MeshCollider::HullCornersOf(part)));
    vertices += part.positions.size();
  }
  CreateFragmentObjects(std::move(parts), *sourceObject, *fragmentTemplate, *parent, hulls);
  if (onCompletion) onCompletion();
}

void Fragmenter::Slice(SceneObject& sourceObject, Vec3 sliceNormal, Vec3 sliceOrigin, const SliceOptions& options,
                       SceneObject& fragmentTemplate, SceneObject& parent) {
  const MeshData* mesh = SourceMesh(sourceObject);
  if (!mesh) return;
  CreateFragmentObjects(fracture::Fragmenter::Slice(*mesh, sliceNormal, sliceOrigin, options.ToLibrary()),
                        sourceObject, fragmentTemplate, parent);
}

std::vector<SceneObject*> Fragmenter::CreateFragment(const fracture::FragmentData& fragmentMeshData,
                                                     SceneObject& sourceObject, SceneObject& fragmentTemplate,
                                                     SceneObject& parent, bool detectFloatingFragments,
                                                     std::int32_t& i) {
  return CreateFragmentObjects(fracture::Fragmenter::CreateFragment(fragmentMeshData, detectFloatingFragments, i),
                               sourceObject, fragmentTemplate, parent);
}

// Returns an empty list, with the template untouched, when the source has no mesh or no rigid
// body.
std::vector<SceneObject*> Fragmenter::CreateFragmentObjects(
    std::vector<MeshData> parts, SceneObject& sourceObject, SceneObject& fragmentTemplate, SceneObject& parent,
    const std::vector<std::shared_ptr<const std::vector<Vec3>>>& hulls) {
  std::vector<SceneObject*> out;
  const MeshData* source = SourceMesh(sourceObject);
  auto* sourceBody = sourceObject.GetComponent<RigidBody>();
  if (!source || !sourceBody) return out;
  const Vec3 size = source->bounds.Size();
  // Volume per unit mass: each fragment weighs its bounding-box volume over this.
  const float density = (size.x * size.y * size.z) / sourceBody->Mass();
  const Vec3 velocity = sourceBody->Velocity(), angularVelocity = sourceBody->AngularVelocity();
  Engine& engine = Engine::Current();
  // The template is kept inactive, so its copies are set up before their components start.
  const bool templateActive = fragmentTemplate.ActiveSelf();
  fragmentTemplate.SetActive(false);
  for (std::size_t p = 0; p < parts.size(); ++p) {
    MeshData& part = parts[p];
    SceneObject& obj = engine.Copy(fragmentTemplate, &parent);
    obj.SetName(part.name);
    Transform& t = obj.GetTransform();
    // The parent already stands at the source's position and rotation, so a zero local pose puts
    // the part where it was in the whole mesh. The scale is copied from the source because the
    // parent does not carry it.
    t.SetLocalPosition(Vec3(0, 0, 0));
    t.SetLocalRotation(Quat::Identity());
    t.SetLocalScale(sourceObject.GetTransform().LocalScale());
    // The object has already taken the library's part name, so the mesh name can be replaced by a
    // unique one.
    part.name = NewGuid();
    part.RecalculateBounds();
    // The size is read before the part is moved into the mesh; the mass below needs it.
    const Vec3 partSize = part.bounds.Size();
    auto mesh = Mesh::Create(std::move(part));
    if (auto* filter = obj.GetComponent<MeshFilter>()) filter->SetSharedMesh(mesh);
    // The pointer passed to SetMesh shares ownership of the whole Mesh while pointing at its data,
    // so the data lives as long as the collider holds it.
    if (auto* collider = obj.GetComponent<MeshCollider>()) {
      // The collider reads the same mesh data the filter draws.
      collider->SetMesh(std::shared_ptr<const MeshData>(mesh, &mesh->Data()));
      collider->SetConvex(true);
      // Without prepared hulls, as on the synchronous routes, no corners are handed over.
      if (p < hulls.size()) collider->SetHullCorners(hulls[p]);
    }
    auto* body = obj.GetComponent<RigidBody>();
    if (body) body->SetMass((partSize.x * partSize.y * partSize.z) / density);
    obj.SetActive(true);
    // Kinematic bodies, such as those of frozen fragments, are not given the source's motion.
    if (body && !body->IsKinematic()) {
      body->SetVelocity(velocity);
      body->SetAngularVelocity(angularVelocity);
    }
    out.push_back(&obj);
  }
  fragmentTemplate.SetActive(templateActive);
  return out;
}

}  // namespace rubble
