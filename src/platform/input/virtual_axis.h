#pragma once
// Named virtual input axes: on-screen controls publish values under axis names that other code
// reads by name through Input::GetAxis (after the engine's own axis of that name).
//
// A VirtualAxis is a plain value owned by the component that drives it; registering puts it in
// the process-wide registry in registration order. A copy (for example of a template
// component) is never registered; an axis unregisters itself when it is destroyed.
#include <string>
#include <string_view>
#include <vector>

namespace rubble {

class VirtualAxis {
 public:
  explicit VirtualAxis(std::string axisName = {}) : name(std::move(axisName)) {}
  VirtualAxis(const VirtualAxis& o) : name(o.name), value(o.value) {}
  VirtualAxis& operator=(const VirtualAxis& o);
  ~VirtualAxis();

  const std::string& Name() const { return name; }
  /// Renaming a registered axis keeps it registered under the new name.
  void SetName(std::string n) { name = std::move(n); }
  float Value() const { return value; }
  void Update(float v) { value = v; }

  /// Appends the axis to the registry (no effect when already registered).
  void Register();
  void Unregister();
  bool Registered() const { return registered; }

 private:
  friend class VirtualAxes;
  std::string name;
  float value = 0;
  bool registered = false;
};

/// The registry of virtual axes.
class VirtualAxes {
 public:
  /// Value of the first registered axis with this name whose value is not 0, else 0.
  static float Lookup(std::string_view name);
  /// Whether an axis with this name is registered.
  static bool Exists(std::string_view name);
  /// Sets the value of the first registered axis with this name; false when there is none.
  static bool SetValue(std::string_view name, float value);
  /// First registered axis with this name, or nullptr (transient: do not store).
  static VirtualAxis* Find(std::string_view name);
  /// Registered axes in registration order (transient).
  static const std::vector<VirtualAxis*>& All();
  /// Drops every registration (tests; the axes themselves stay with their owners).
  static void Clear();

 private:
  friend class VirtualAxis;
  static std::vector<VirtualAxis*>& List();
};

}  // namespace rubble
