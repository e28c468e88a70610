/*
 * Keeps a process-wide list of raw axis pointers, filled by Register and scanned from the front by
 * name. Each axis has a flag mirroring its presence there, so repeated calls do nothing.
 */
#include "platform/input/virtual_axis.h"

#include <algorithm>

namespace rubble {

// The target keeps its own registration, since the list holds addresses.
VirtualAxis& VirtualAxis::operator=(const VirtualAxis& o) {
  name = o.name;
  value = o.value;
  return *this;
}

VirtualAxis::~VirtualAxis() { Unregister(); }

void VirtualAxis::Register() {
  if (registered) return;
  VirtualAxes::List().push_back(this);
  registered = true;
}

void VirtualAxis::Unregister() {
  if (!registered) return;
  auto& list = VirtualAxes::List();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  registered = false;
}

std::vector<VirtualAxis*>& VirtualAxes::List() {
  static std::vector<VirtualAxis*> list;
  return list;
}

float VirtualAxes::Lookup(std::string_view name) {
  // Zero axes are skipped: for two axes of one name at 0 and 0.5, this gives 0.5.
  for (const VirtualAxis* a : List())
    if (a->Name() == name && a->Value() != 0.0f) return a->Value();
  return 0.0f;
}

bool VirtualAxes::Exists(std::string_view name) { return Find(name) != nullptr; }

VirtualAxis* VirtualAxes::Find(std::string_view name) {
  for (VirtualAxis* a : List())
    if (a->Name() == name) return a;
  return nullptr;
}

bool VirtualAxes::SetValue(std::string_view name, float value) {
  VirtualAxis* a = Find(name);
  if (!a) return false;
  a->Update(value);
  return true;
}

const std::vector<VirtualAxis*>& VirtualAxes::All() { return List(); }

void VirtualAxes::Clear() {
  // Without this reset a later Register would return early.
  for (VirtualAxis* a : List()) a->registered = false;
  List().clear();
}

}  // namespace rubble
