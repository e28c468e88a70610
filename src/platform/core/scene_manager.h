#pragma once
// Scenes are built by registered builder functions and loaded by name or build index. A load
// replaces the current scene at the end of the frame; objects marked to survive are kept.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rubble {

class Engine;

/// A scene load in progress. Progress stops at 0.9 while activation is held back.
struct SceneLoad {
  std::string sceneName;
  int buildIndex = -1;
  float progress = 0;
  /// While false, the loaded scene waits; set it true to let it replace the current one.
  bool allowActivation = true;
  bool isDone = false;
  /// The scene was unknown; nothing will happen.
  bool failed = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;

  /// Registers a scene; build indices follow registration order unless given.
  void Register(std::string name, Builder builder, int buildIndex = -1);
  bool Has(const std::string& name) const { return Find(name) >= 0; }
  int BuildIndexOf(const std::string& name) const;
  int SceneCount() const { return static_cast<int>(scenes.size()); }
  /// Names of the registered scenes, in registration order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Entry& e : scenes) names.push_back(e.name);
    return names;
  }

  /// Replaces the current scene at the end of the frame. An unknown name or index logs an error
  /// and changes nothing; the return value tells whether the load was accepted.
  bool Load(const std::string& name);
  bool Load(int buildIndex);
  /// Loads over a few frames; with allowActivation false it waits at progress 0.9.
  std::shared_ptr<SceneLoad> LoadAsync(const std::string& name);
  std::shared_ptr<SceneLoad> LoadAsync(int buildIndex);

  const std::string& ActiveName() const { return activeName; }
  int ActiveIndex() const { return activeIndex; }

 private:
  friend class Engine;
  struct Entry {
    std::string name;
    int buildIndex;
    Builder builder;
  };
  int Find(const std::string& name) const;
  int FindIndex(int buildIndex) const;
  /// Called by the engine each frame: advances async loads; returns the entry to load now or -1.
  int TakeDueLoad();

  std::vector<Entry> scenes;
  std::string activeName;
  int activeIndex = -1;
  int pendingDirect = -1;
  std::vector<std::shared_ptr<SceneLoad>> asyncLoads;
};

}  // namespace rubble
