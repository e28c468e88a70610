/*
 * Keeps the registered scenes and decides which one to switch to next. Load and LoadAsync only
 * record a request; TakeDueLoad, meant to run once a frame, advances the async ones and returns
 * the position in scenes of the one due, or -1. That position is not the build index, which
 * FindIndex translates.
 */
#include "platform/core/scene_manager.h"

#include <algorithm>

#include "platform/core/log.h"

namespace rubble {

void SceneManager::Register(std::string name, Builder builder, int buildIndex) {
  // A negative index means the next position: with two scenes registered it becomes 2.
  if (buildIndex < 0) buildIndex = static_cast<int>(scenes.size());
  if (int i = Find(name); i >= 0) {
    // Replaced in place, so a position held in pendingDirect still refers to the scene of this
    // name.
    scenes[static_cast<std::size_t>(i)] = {std::move(name), buildIndex, std::move(builder)};
    return;
  }
  scenes.push_back({std::move(name), buildIndex, std::move(builder)});
}

int SceneManager::Find(const std::string& name) const {
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].name == name) return static_cast<int>(i);
  return -1;
}

int SceneManager::FindIndex(int buildIndex) const {
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].buildIndex == buildIndex) return static_cast<int>(i);
  return -1;
}

int SceneManager::BuildIndexOf(const std::string& name) const {
  const int i = Find(name);
  return i < 0 ? -1 : scenes[static_cast<std::size_t>(i)].buildIndex;
}

bool SceneManager::Load(const std::string& name) {
  const int i = Find(name);
  if (i < 0) {
    Log::Error("Scene '" + name + "' cannot be loaded: no scene of that name is registered.");
    return false;
  }
  // Another Load before the next TakeDueLoad replaces this request.
  pendingDirect = i;
  return true;
}

bool SceneManager::Load(int buildIndex) {
  const int i = FindIndex(buildIndex);
  if (i < 0) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " cannot be loaded: no scene has that index.");
    return false;
  }
  pendingDirect = i;
  return true;
}

std::shared_ptr<SceneLoad> SceneManager::LoadAsync(const std::string& name) {
  auto load = std::make_shared<SceneLoad>();
  load->sceneName = name;
  const int i = Find(name);
  if (i < 0) {
    Log::Error("Scene '" + name + "' cannot be loaded: no scene of that name is registered.");
    // The caller still gets an object, not null; it is not queued, so its progress does not
    // advance.
    load->failed = true;
    return load;
  }
  load->buildIndex = scenes[static_cast<std::size_t>(i)].buildIndex;
  asyncLoads.push_back(load);
  return load;
}

std::shared_ptr<SceneLoad> SceneManager::LoadAsync(int buildIndex) {
  const int i = FindIndex(buildIndex);
  if (i < 0) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " cannot be loaded: no scene has that index.");
    auto load = std::make_shared<SceneLoad>();
    load->failed = true;
    return load;
  }
  return LoadAsync(scenes[static_cast<std::size_t>(i)].name);
}

int SceneManager::TakeDueLoad() {
  // Background loading is modelled as a few frames of progress up to 0.9; the last step
  // (activation) waits for allowActivation.
  constexpr float kProgressPerFrame = 0.3f;
  int due = -1;
  for (auto& load : asyncLoads) {
    if (load->isDone) continue;
    load->progress = std::min(0.9f, load->progress + kProgressPerFrame);
    // A load starting at progress 0 shows 0.3, then 0.6, and can complete in the third call. Only
    // one completes per call; others that are ready stay at 0.9 for a later one.
    if (load->progress >= 0.9f && load->allowActivation && due < 0) {
      due = Find(load->sceneName);
      load->progress = 1.0f;
      load->isDone = true;
    }
  }
  std::erase_if(asyncLoads, [](const auto& l) { return l->isDone; });
  // A direct request takes precedence over an async load due in the same call.
  if (pendingDirect >= 0) {
    due = pendingDirect;
    pendingDirect = -1;
  }
  return due;
}

}  // namespace rubble
