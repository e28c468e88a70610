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
  /// Deepest nesting of arrays and objects accepted in a line.
  static constexpr int kMaxNesting = 64;
  /// Longest single advance (seconds of driven time, or its frames).
  static constexpr double kMaxAdvanceSeconds = 3600;
  /// Most frames one command may run, whatever the frame time: an hour at sixty a second. With
  /// the most physics steps below, this bounds how long one command can hold the runner.
  static constexpr long long kMaxFramesPerCommand = 216000;
  /// Most physics steps one command may ask for (a fast time scale runs many per frame).
  static constexpr double kMaxStepsPerCommand = 216000;
  /// Fastest time scale a script may set.
  static constexpr double kMaxTimeScale = 100;

  /// A handler answers a request; throw AutomationError (or return {"ok":false,...}) on bad input.
  using Handler = std::function<Json(const Json& request)>;

  static void Register(std::string name, Handler handler);
  static bool Has(std::string_view name);
  /// Parses and answers one line (blank lines too); never throws. The answer is valid UTF-8.
  static std::string HandleLine(std::string_view line);
  /// Parses a line as HandleLine does (blank lines, nesting depth, JSON); on failure returns
  /// false and sets error to the answer's error text.
  static bool ParseLine(std::string_view line, Json& request, std::string& error);
  /// Answers a parsed request; never throws.
  static Json Handle(const Json& request);
  /// advance, load, objects, get, set, call, log, quit, time_scale, clock, help.
  static void RegisterCoreCommands(Engine& engine, double frameTime);
  static void Clear();
};

/// Thrown by handlers for a request that cannot be answered; becomes {"ok":false,"error":...}.
struct AutomationError {
  std::string message;
};

/// The integer under key, within [min, max], or an AutomationError saying the range.
long long RequireInteger(const Json& request, const char* key, long long min, long long max);
/// The finite number under key, within [min, max], or an AutomationError saying the range.
double RequireNumber(const Json& request, const char* key, double min, double max);

/// Refuses (AutomationError) a command that would run more than kMaxFramesPerCommand frames of
/// frameTime seconds, or frames that at the current time scale hold more than about
/// kMaxStepsPerCommand physics steps. Worked out in doubles: no count can overflow.
void RequireBoundedWork(double frames, double frameTime);

/// The object at path, or an AutomationError naming the path.
class SceneObject;
SceneObject& RequireObject(const Json& request);
/// The component of the given registered type on the object at path.
Component& RequireComponent(const Json& request);

}  // namespace rubble
