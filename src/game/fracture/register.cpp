/*
 * Publishes the fracture, slice and related components by name through Reflection, so their
 * settings can be read and written as JSON and their actions started from outside. Each settings
 * struct has a Get overload that builds its JSON, and the writable ones have a Set overload that
 * checks a write on a copy before storing it. Record ties such a pair to a component member, and
 * RegisterFractureTypes runs through the components one after another, adding plain fields,
 * computed values and named operations. It installs the log relay before it registers anything, so
 * it belongs on the main thread.
 */
#include "game/fracture/register.h"

#include "game/destruction/show_hide_ui.h"
#include "game/fracture/fracture.h"
#include "game/fracture/fragment_batch.h"
#include "game/fracture/plane_slicer.h"
#include "game/fracture/prefracture.h"
#include "game/fracture/settled_fragment.h"
#include "game/fracture/projectile.h"
#include "game/fracture/slice.h"
#include "game/fracture/toggle_text.h"
#include "game/fracture/unfreeze_fragment.h"
#include "game/fracture/unique_material.h"
#include "game/fracture/worker_log.h"
#include "platform/core/reflection.h"
#include "platform/render/material.h"

namespace rubble {
namespace {

// Settings records as JSON objects: every field by its name; a write sets the fields it names
// and refuses a value of the wrong shape without changing anything.
// Pieces of one fracture (each becomes an object with a body), and the longest chain of
// refractures or reslices: far past any scene's values, short of a script stalling the game.
constexpr FieldRange kFragmentCounts{0, 1000};
// Zero is a valid length. The range applies to writes through Set only; the C++ defaults and
// direct assignments do not pass through it.
constexpr FieldRange kChainLengths{0, 100};

template <class R>
using Fields = std::vector<std::pair<const char*, std::function<Json(const R&)>>>;

// Enums go out as their integer values, the form Set reads back, so a record that was read can be
// edited and written again.
Json Get(const TriggerOptions& o) {
  return {{"triggerType", static_cast<int>(o.triggerType)},
          {"minimumCollisionForce", o.minimumCollisionForce},
          {"filterCollisionsByTag", o.filterCollisionsByTag},
          {"triggerAllowedTags", o.triggerAllowedTags},
          {"triggerKey", static_cast<int>(o.triggerKey)}};
}
// Works on the copy n and assigns it to o only after every check has passed. For {"triggerType":
// 2, "triggerAllowedTags": ["Rock", 5]} the type and the first tag reach n, then 5 fails the
// string test and o keeps both its old type and its old tags. Absent keys keep their values,
// unknown keys are ignored, and an empty object succeeds without a change.
bool Set(TriggerOptions& o, const Json& j) {
  if (!j.is_object()) return false;
  TriggerOptions n = o;
  // The bounds are the first and last enumerators, so a value added after Keyboard stays
  // unreachable from JSON until this range is widened.
  if (j.contains("triggerType") &&
      !FromJsonWithin(j["triggerType"], n.triggerType, EnumRange(TriggerType::Collision, TriggerType::Keyboard)))
    return false;
  // The lower bound is 0 because the force is a magnitude; a negative threshold would mean the
  // same as none.
  if (j.contains("minimumCollisionForce") &&
      !FromJsonWithin(j["minimumCollisionForce"], n.minimumCollisionForce, FieldRange{0, kDefaultNumberRange.max}))
    return false;
  if (j.contains("filterCollisionsByTag") && !FromJson(j["filterCollisionsByTag"], n.filterCollisionsByTag)) return false;
  if (j.contains("triggerKey") && !FromJsonWithin(j["triggerKey"], n.triggerKey, EnumRange(Key::Unknown, Key::Num9)))
    return false;
  if (j.contains("triggerAllowedTags")) {
    if (!j["triggerAllowedTags"].is_array()) return false;
    // A write replaces the whole tag list instead of adding to it, so [] empties it and keeping an
    // old tag means sending it again.
    n.triggerAllowedTags.clear();
    for (const Json& t : j["triggerAllowedTags"]) {
      if (!t.is_string()) return false;
      n.triggerAllowedTags.push_back(t.get<std::string>());
    }
  }
  o = n;
  return true;
}

// A material is shown by its name alone, with null for none, which lets a reader tell an unset
// material from one whose name is empty.
Json MaterialName(const std::shared_ptr<Material>& m) { return m ? Json(m->Name()) : Json(nullptr); }

Json Get(const FractureOptions& o) {
  return {{"fragmentCount", o.fragmentCount}, {"xAxis", o.xAxis}, {"yAxis", o.yAxis}, {"zAxis", o.zAxis},
          {"detectFloatingFragments", o.detectFloatingFragments}, {"asynchronous", o.asynchronous},
          {"insideMaterial", MaterialName(o.insideMaterial)}, {"textureScale", ToJson(o.textureScale)},
          {"textureOffset", ToJson(o.textureOffset)}};
}
// Follows the same copy, check and assign order as the trigger options. insideMaterial is for
// reading only: a write that names it is accepted but leaves the material as it was.
bool Set(FractureOptions& o, const Json& j) {
  if (!j.is_object()) return false;
  FractureOptions n = o;
  // The count passes through a plain int so that the range check works on that type whatever the
  // field's own type is. It starts from the current value, which makes the assignment below
  // harmless when the key is absent.
  int count = n.fragmentCount;
  if (j.contains("fragmentCount") && !FromJsonWithin(j["fragmentCount"], count, kFragmentCounts)) return false;
  n.fragmentCount = count;
  // Pairs each key with the address of the matching flag in n, not in o, so a bad value in a later
  // flag cannot leave the earlier ones applied.
  for (auto [key, field] : {std::pair{"xAxis", &n.xAxis}, {"yAxis", &n.yAxis}, {"zAxis", &n.zAxis},
                            {"detectFloatingFragments", &n.detectFloatingFragments}, {"asynchronous", &n.asynchronous}}) {
    if (j.contains(key) && !FromJson(j[key], *field)) return false;
  }
  if (j.contains("textureScale") && !FromJsonWithin(j["textureScale"], n.textureScale, kDefaultNumberRange)) return false;
  if (j.contains("textureOffset") && !FromJsonWithin(j["textureOffset"], n.textureOffset, kDefaultNumberRange))
    return false;
  o = n;
  return true;
}

Json Get(const SliceOptions& o) {
  return {{"enableReslicing", o.enableReslicing}, {"maxResliceCount", o.maxResliceCount},
          {"detectFloatingFragments", o.detectFloatingFragments}, {"insideMaterial", MaterialName(o.insideMaterial)},
          {"textureScale", ToJson(o.textureScale)}, {"textureOffset", ToJson(o.textureOffset)}};
}
// maxResliceCount is held to kChainLengths because each reslice can produce objects that may be
// sliced again.
bool Set(SliceOptions& o, const Json& j) {
  if (!j.is_object()) return false;
  SliceOptions n = o;
  int count = n.maxResliceCount;
  if (j.contains("enableReslicing") && !FromJson(j["enableReslicing"], n.enableReslicing)) return false;
  if (j.contains("maxResliceCount") && !FromJsonWithin(j["maxResliceCount"], count, kChainLengths)) return false;
  n.maxResliceCount = count;
  if (j.contains("detectFloatingFragments") && !FromJson(j["detectFloatingFragments"], n.detectFloatingFragments)) {
    return false;
  }
  o = n;
  return true;
}

Json Get(const RefractureOptions& o) {
  return {{"enableRefracturing", o.enableRefracturing}, {"maxRefractureCount", o.maxRefractureCount},
          {"invokeCallbacks", o.invokeCallbacks}};
}
// Turning refracturing on and setting its depth are independent: a write with only
// maxRefractureCount leaves enableRefracturing as it was.
bool Set(RefractureOptions& o, const Json& j) {
  if (!j.is_object()) return false;
  RefractureOptions n = o;
  int count = n.maxRefractureCount;
  if (j.contains("enableRefracturing") && !FromJson(j["enableRefracturing"], n.enableRefracturing)) return false;
  if (j.contains("maxRefractureCount") && !FromJsonWithin(j["maxRefractureCount"], count, kChainLengths)) return false;
  if (j.contains("invokeCallbacks") && !FromJson(j["invokeCallbacks"], n.invokeCallbacks)) return false;
  n.maxRefractureCount = count;
  o = n;
  return true;
}

Json Get(const PrefractureOptions& o) {
  return {{"unfreezeAll", o.unfreezeAll}, {"saveFragmentsToDisk", o.saveFragmentsToDisk}, {"saveLocation", o.saveLocation}};
}
bool Set(PrefractureOptions& o, const Json& j) {
  if (!j.is_object()) return false;
  PrefractureOptions n = o;
  if (j.contains("unfreezeAll") && !FromJson(j["unfreezeAll"], n.unfreezeAll)) return false;
  if (j.contains("saveFragmentsToDisk") && !FromJson(j["saveFragmentsToDisk"], n.saveFragmentsToDisk)) return false;
  if (j.contains("saveLocation") && !FromJson(j["saveLocation"], n.saveLocation)) return false;
  o = n;
  return true;
}

// Callbacks cannot be expressed in JSON, so only their presence is reported. There is no Set for
// this struct, which is why the components publish it with Value and not with Record.
Json Get(const CallbackOptions& o) { return {{"onFracture", o.onFracture != nullptr}, {"onCompleted", o.onCompleted != nullptr}}; }

// Adds one settings struct as a property. Get and Set are picked by the member's type R, so a new
// struct needs both overloads declared above this template before it can be recorded.
template <class C, class R>
TypeBuilder<C>& Record(TypeBuilder<C>& b, const char* name, R C::*member) {
  // The lambdas capture the pointer to member, not a component, so one registration serves every
  // instance of C. The bool from Set is passed on, which is how a refused write becomes known to
  // the caller.
  return b.Property(
      name, [member](const C& c) { return Get(c.*member); }, [member](C& c, const Json& j) { return Set(c.*member, j); });
}

}  // namespace

// The names given here are what outside scripts use, so renaming one breaks them even though the
// C++ code still builds. Call this on the main thread, since InstallFractureLogRelay takes the
// calling thread to be the one that may write the log directly.
void RegisterFractureTypes() {
  // The library's warnings (a cap outline it could not follow) go to the game's log, from
  // worker threads through a queue the main thread empties.
  InstallFractureLogRelay();
  {
    // Record is a free function that needs a named builder, hence the local b; the braces let each
    // component reuse that name.
    auto b = Reflection::Register<Fracture>("Fracture");
    Record(b, "triggerOptions", &Fracture::triggerOptions);
    Record(b, "fractureOptions", &Fracture::fractureOptions);
    Record(b, "refractureOptions", &Fracture::refractureOptions);
    b.Value("callbackOptions", [](const Fracture& f) { return Get(f.callbackOptions); })
        .Field("currentRefractureCount", &Fracture::currentRefractureCount)
        .Field("fragmentRoot", &Fracture::fragmentRoot)
        .Value("fracturing", [](const Fracture& f) { return Json(f.Fracturing()); })
        .Op("CauseFracture", &Fracture::CauseFracture)
        .Op("PrintMeshInfo", &Fracture::PrintMeshInfo)
        .Op("OnValidate", &Fracture::OnValidate);
  }
  {
    auto b = Reflection::Register<Slice>("Slice");
    Record(b, "sliceOptions", &Slice::sliceOptions);
    // ComputeSlice takes two vectors, so the operation wraps it in one without arguments, using
    // the object's up direction as the normal and its position as the origin. An unrotated object
    // at height 2 is cut horizontally at height 2.
    b.Value("callbackOptions", [](const Slice& s) { return Get(s.callbackOptions); })
        .Field("currentSliceCount", &Slice::currentSliceCount)
        .Field("fragmentRoot", &Slice::fragmentRoot)
        .Value("sliced", [](const Slice& s) { return Json(s.Sliced()); })
        .Op("ComputeSliceAlongUp", [](Slice& s) { s.ComputeSlice(s.GetTransform().Up(), s.GetTransform().Position()); });
  }
  {
    auto b = Reflection::Register<Prefracture>("Prefracture");
    Record(b, "triggerOptions", &Prefracture::triggerOptions);
    Record(b, "fractureOptions", &Prefracture::fractureOptions);
    Record(b, "prefractureOptions", &Prefracture::prefractureOptions);
    b.Value("callbackOptions", [](const Prefracture& p) { return Get(p.callbackOptions); })
        .Field("fragmentRoot", &Prefracture::fragmentRoot)
        .Op("ComputeFracture", &Prefracture::ComputeFracture)
        .Op("OnValidate", &Prefracture::OnValidate);
  }
  {
    auto b = Reflection::Register<UnfreezeFragment>("UnfreezeFragment");
    Record(b, "triggerOptions", &UnfreezeFragment::triggerOptions);
    // isFrozen is the bare flag. The freezes on the rigid body are lifted by UnfreezeThis, so use
    // the operations to release a fragment.
    b.Field("unfreezeAll", &UnfreezeFragment::unfreezeAll)
        .Value("onFractureCompleted", [](const UnfreezeFragment& u) { return Json(u.onFractureCompleted != nullptr); })
        .Field("isFrozen", &UnfreezeFragment::isFrozen)
        .Op("Unfreeze", &UnfreezeFragment::Unfreeze)
        .Op("UnfreezeThis", &UnfreezeFragment::UnfreezeThis);
  }
  Reflection::Register<PlaneSlicer>("PlaneSlicer")
      .Field("RotationSensitivity", &PlaneSlicer::RotationSensitivity)
      .Op("SliceNow", &PlaneSlicer::SliceNow);
  // FireKey is registered with a range, as are the other key fields below, so that a number from
  // outside cannot become a Key beyond Num9.
  Reflection::Register<Projectile>("Projectile")
      .Field("projectile", &Projectile::projectile)
      .Field("initialVelocity", &Projectile::initialVelocity)
      .Field("FireKey", &Projectile::FireKey, EnumRange(Key::Unknown, Key::Num9))
      .Op("Fire", &Projectile::Fire);
  // Has no fields or operations to publish; registering it makes the type known by name.
  Reflection::Register<UniqueMaterial>("UniqueMaterial");
  // As with isFrozen, settled is only the flag; Release is the operation that lets the fragment
  // move again.
  Reflection::Register<SettledFragment>("SettledFragment")
      .Field("releaseWeights", &SettledFragment::releaseWeights)
      .Field("settled", &SettledFragment::settled)
      .Op("Release", &SettledFragment::Release);
  Reflection::Register<FragmentBatch>("FragmentBatch")
      .Field("checkInterval", &FragmentBatch::checkInterval)
      .Value("mergedCount", [](const FragmentBatch& b) { return Json(b.MergedCount()); })
      .Op("Refresh", &FragmentBatch::Refresh);
  Reflection::Register<ToggleText>("ToggleText")
      .Field("toggleKey", &ToggleText::toggleKey, EnumRange(Key::Unknown, Key::Num9))
      .Field("textObject", &ToggleText::textObject)
      .Op("Toggle", &ToggleText::Toggle);
  Reflection::Register<ShowHideUi>("ShowHideUi")
      .Field("keyCode", &ShowHideUi::keyCode, EnumRange(Key::Unknown, Key::Num9))
      .Field("container", &ShowHideUi::container)
      .Op("Toggle", &ShowHideUi::Toggle);
}

}  // namespace rubble
