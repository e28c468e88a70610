#pragma once
// The automation protocol: one JSON object per line in, exactly one JSON object per line out.
// Every answer has "ok"; failures carry "error"; an "id" in the request is echoed back.
//
//   {"cmd":"advance","frames":30}            -> {"ok":true,"frame":30,"time":0.5}
//   {"cmd":"get","path":"Canvas/Bar","component":"Image","field":"fillAmount"}
//
// Areas add their own commands with Register; the core commands are registered by
// RegisterCoreCommands.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/reflection.h"

namespace rubble {

class Engine;

class Automation {
 public:
  /// A handler answers a request; throw AutomationError (or return {"ok":false,...}) on bad input.
  using Handler = std::function<Json(const Json& request)>;

  static void Register(std::string name, Handler handler);
  static bool Has(std::string_view name);
  /// Parses and answers one line; never throws.
  static std::string HandleLine(std::string_view line);
  /// Answers a parsed request; never throws.
  static Json Handle(const Json& request);
  /// advance, load, objects, get, set, call, log, quit, time_scale, help.
  static void RegisterCoreCommands(Engine& engine, double frameTime);
  static void Clear();
};

/// Thrown by handlers for a request that cannot be answered; becomes {"ok":false,"error":...}.
struct AutomationError {
  std::string message;
};

/// The object at path, or an AutomationError naming the path.
class SceneObject;
SceneObject& RequireObject(const Json& request);
/// The component of the given registered type on the object at path.
Component& RequireComponent(const Json& request);

}  // namespace rubble
