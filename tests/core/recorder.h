#pragma once
// A component that writes every hook it receives into a shared list, for order checks.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace rubble::test {

struct Recorder : ComponentOf<Recorder> {
  std::vector<std::string>* out = nullptr;
  std::string id = "r";
  void Note(const char* hook) {
    if (out) out->push_back(id + "." + hook);
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnFixedStep() override { Note("fixed"); }
  void OnFrame() override { Note("frame"); }
  void OnLateFrame() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

}  // namespace rubble::test
