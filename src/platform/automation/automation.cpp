/*
 * Turns one line of JSON into a call of a named handler, and the handler's result into one line of
 * JSON. HandleLine parses the text and passes the request to Handle, which finds "cmd" in a shared
 * table, runs the handler and completes its answer with "ok" and the request's "id". Handlers
 * refuse a request by throwing AutomationError, which Handle turns into an error answer, so the
 * Require helpers can be used inline without checking results. RegisterCoreCommands fills the
 * table with the commands that step, inspect and change the running engine, and reaches components
 * through reflection.
 */
#include "platform/automation/automation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/automation/object_parts.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/json_text.h"

namespace rubble {
namespace {

// The table is built on first use, so a Register call made during static initialisation finds it
// ready. std::less<> lets Has search with a string_view without building a string.
std::map<std::string, Automation::Handler, std::less<>>& Handlers() {
  static std::map<std::string, Automation::Handler, std::less<>> handlers;
  return handlers;
}

// A missing key and a value of another type give the same refusal.
std::string RequireString(const Json& request, const char* key) {
  const auto it = request.find(key);
  if (it == request.end() || !it->is_string()) throw AutomationError{std::string("missing string field \"") + key + "\""};
  return it->get<std::string>();
}

Json Fail(std::string message) { return Json{{"ok", false}, {"error", std::move(message)}}; }


}  // namespace

// Both bounds are inclusive. Only JSON integers pass, so 2.0 is refused even where 2 would fit.
// The find result is tested first because the later conditions dereference it.
long long RequireInteger(const Json& request, const char* key, long long min, long long max) {
  const auto it = request.find(key);
  // Unsigned values above the signed range read as negative through get<long long>.
  const bool fits = it != request.end() && it->is_number_integer() &&
                    !(it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(max)) &&
                    it->get<long long>() >= min && it->get<long long>() <= max;
  if (!fits)
    throw AutomationError{std::string("\"") + key + "\" must be an integer between " + std::to_string(min) + " and " +
                          std::to_string(max)};
  return it->get<long long>();
}

// Takes integers as well as fractions, compared as doubles with both bounds inclusive. The stream
// prints the bounds in short form, where std::to_string would pad them to six decimals.
double RequireNumber(const Json& request, const char* key, double min, double max) {
  const auto it = request.find(key);
  const bool fits = it != request.end() && it->is_number() && std::isfinite(it->get<double>()) &&
                    it->get<double>() >= min && it->get<double>() <= max;
  if (!fits) {
    std::ostringstream message;
    message << '"' << key << "\" must be a number between " << min << " and " << max;
    throw AutomationError{message.str()};
  }
  return it->get<double>();
}

// Refuses a command that would keep the engine busy too long, counting first frames and then
// physics steps. It must run before the first tick, so that a refused command leaves the game as
// it was. The estimate uses the time scale in force when the command arrives.
void RequireBoundedWork(double frames, double frameTime) {
  // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
  if (!(frames <= static_cast<double>(Automation::kMaxFramesPerCommand))) {
    std::ostringstream message;
    message << "this asks for " << frames << " frames of " << frameTime << " s; at most "
            << Automation::kMaxFramesPerCommand << " frames per command";
    throw AutomationError{message.str()};
  }
  // Each frame runs as many physics steps as its scaled time holds, up to the per-frame cap.
  const TimeState& t = Time::State();
  const double perFrame =
      t.timeScale > 0 ? std::min<double>(t.maximumFixedStepsPerFrame,
                                         std::min<double>(frameTime, t.maximumDeltaTime) * t.timeScale / t.fixedDeltaTime)
                      : 0;
  // The steps per frame stay fractional, because a short frame runs a step only now and then. For
  // example, frames of 0.01 s at scale 1 with a fixed step of 0.02 s count 0.5 steps each, so 1000
  // frames count as 500 steps. At scale 0 the count is 0 and only the frame limit applies.
  if (frames * perFrame > Automation::kMaxStepsPerCommand) {
    std::ostringstream message;
    message << frames << " frames at time scale " << t.timeScale << " run about " << std::ceil(frames * perFrame)
            << " physics steps; at most " << Automation::kMaxStepsPerCommand
            << " per command (ask in parts or lower the time scale)";
    throw AutomationError{message.str()};
  }
}

// Registering a name again replaces its earlier handler.
void Automation::Register(std::string name, Handler handler) { Handlers()[std::move(name)] = std::move(handler); }

bool Automation::Has(std::string_view name) { return Handlers().find(name) != Handlers().end(); }

void Automation::Clear() { Handlers().clear(); }

// Errors derived from std::exception become answers as well, such as the JSON library's type error
// when "objects" gets a "tag" that is not a string. One bad request therefore does not end the
// session.
Json Automation::Handle(const Json& request) {
  Json answer;
  try {
    if (!request.is_object()) throw AutomationError{"a command must be a JSON object"};
    const auto cmd = request.find("cmd");
    if (cmd == request.end() || !cmd->is_string()) throw AutomationError{"missing string field \"cmd\""};
    const auto it = Handlers().find(cmd->get<std::string>());
    if (it == Handlers().end()) throw AutomationError{"unknown command \"" + cmd->get<std::string>() + "\""};
    answer = it->second(request);
    // A handler may return a bare value: 5 becomes {"value":5,"ok":true}. An "ok" the handler set
    // itself is kept.
    if (!answer.is_object()) answer = Json{{"value", answer}};
    if (!answer.contains("ok")) answer["ok"] = true;
  } catch (const AutomationError& e) {
    answer = Fail(e.message);
  } catch (const std::exception& e) {
    answer = Fail(e.what());
  }
  // Every answer to a request that carries an id echoes it, refusals too: a client matching
  // answers to requests must never be left with one it cannot place.
  if (request.is_object() && request.contains("id")) answer["id"] = request["id"];
  return answer;
}

// On false, error holds the reason and request must not be used. The checks run from cheapest to
// dearest, and the nesting check has to come before the parser.
bool Automation::ParseLine(std::string_view line, Json& request, std::string& error) {
  if (line.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    error = "empty line";
    return false;
  }
  // Building (and later copying or printing) a deeply nested value recurses, so such lines are
  // refused before parsing.
  if (!NestingWithin(line, kMaxNesting)) {
    error = "nesting deeper than " + std::to_string(kMaxNesting) + " levels";
    return false;
  }
  // With exceptions off, the parser reports bad text by returning a discarded value, which the
  // next test catches.
  request = Json::parse(line.begin(), line.end(), nullptr, /*allow_exceptions=*/false);
  if (request.is_discarded()) {
    error = "malformed JSON line";
    return false;
  }
  return true;
}

// A line that fails to parse is answered without an "id", since there is no request to read one
// from.
std::string Automation::HandleLine(std::string_view line) {
  // Answers are printed with invalid UTF-8 replaced: store values, log lines and paths may hold
  // any bytes, and the answer must still be one valid JSON line.
  auto print = [](const Json& answer) { return JsonText(answer); };
  Json request;
  std::string error;
  if (!ParseLine(line, request, error)) return print(Fail(error));
  return print(Handle(request));
}

namespace {

// The object part ("Transform", "Object") a request names, or nullptr for a component type.
const std::vector<ObjectFieldInfo>* ObjectPartOf(const Json& request) {
  // A missing or non-string "component" is not refused here. The caller goes on to
  // RequireComponent, which reports it.
  const auto it = request.find("component");
  if (it == request.end() || !it->is_string()) return nullptr;
  return Reflection::FindObjectPart(it->get<std::string>());
}

// Never returns null: an unknown name throws, so callers use the result unchecked. The pointer
// leads into part and is good only as long as that vector is unchanged.
const ObjectFieldInfo* FindPartField(const std::vector<ObjectFieldInfo>& part, const std::string& partName,
                                     const std::string& field) {
  for (const ObjectFieldInfo& f : part)
    if (f.name == field) return &f;
  throw AutomationError{partName + " has no field \"" + field + "\""};
}

}  // namespace

SceneObject& RequireObject(const Json& request) {
  const std::string path = RequireString(request, "path");
  SceneObject* o = Engine::Current().FindByPath(path);
  if (!o) throw AutomationError{"no object at path \"" + path + "\""};
  return *o;
}

Component& RequireComponent(const Json& request) {
  SceneObject& o = RequireObject(request);
  const std::string type = RequireString(request, "component");
  // Tells a misspelled type apart from an object that merely lacks the component. Callers
  // dereference Reflection::Of for the result without a null check, relying on the type being
  // registered.
  if (!Reflection::Find(type)) throw AutomationError{"unknown component type \"" + type + "\""};
  Component* c = Reflection::FindOn(o, type);
  if (!c) throw AutomationError{"\"" + o.Path() + "\" has no " + type};
  return *c;
}

// The handlers keep the engine's address and stay in the shared table, so the engine must outlive
// them or Clear must run first. frameTime is the length in seconds of every tick run here; it must
// be above zero because "advance" divides by it.
void Automation::RegisterCoreCommands(Engine& engine, double frameTime) {
  Engine* e = &engine;
  RegisterObjectParts();
  Register("advance", [e, frameTime](const Json& r) {
    // Frame counts are worked out in doubles and compared before they become integers: a tiny
    // frame time makes the quotients far larger than any integer.
    const double maxFrames = std::min(static_cast<double>(kMaxFramesPerCommand), std::floor(kMaxAdvanceSeconds / frameTime + 0.5));
    double frames = 0;
    // "frames" wins when both keys are present.
    if (r.contains("frames")) {
      frames = static_cast<double>(RequireInteger(r, "frames", 0, static_cast<long long>(maxFrames)));
    } else if (r.contains("seconds")) {
      const double seconds = RequireNumber(r, "seconds", 0, kMaxAdvanceSeconds);
      // Rounds up so that at least the requested time passes. The small subtraction absorbs
      // division error: a quotient of 5.0000000001 gives 5 frames rather than 6, while 5.2 still
      // gives 6.
      frames = std::ceil(seconds / frameTime - 1e-9);
      if (frames > maxFrames) {
        std::ostringstream message;
        message << "advance of " << seconds << " s is " << frames << " frames of " << frameTime << " s; at most "
                << maxFrames << " frames per command";
        throw AutomationError{message.str()};
      }
    } else {
      throw AutomationError{"advance needs \"frames\" or \"seconds\""};
    }
    RequireBoundedWork(frames, frameTime);
    const auto count = static_cast<long long>(frames);
    // A quit requested during a tick ends the loop early, so fewer frames may run than were asked
    // for. The answer reports the clock actually reached.
    for (long long i = 0; i < count && !e->QuitRequested(); ++i) e->Tick(frameTime);
    return Json{{"frame", Time::FrameCount()}, {"time", Time::Now()}, {"realTime", Time::RealTime()}};
  });
  Register("load", [e, frameTime](const Json& r) {
    bool accepted;
    if (r.contains("index")) {
      // "index" wins over "scene". The upper bound only keeps the value well within int; Load
      // decides whether such a scene exists.
      accepted = e->Scenes().Load(static_cast<int>(RequireInteger(r, "index", 0, 1 << 20)));
    } else {
      accepted = e->Scenes().Load(RequireString(r, "scene"));
    }
    if (!accepted) throw AutomationError{"unknown scene"};
    e->Tick(frameTime);  // loads happen at the end of a frame
    return Json{{"scene", e->Scenes().ActiveName()}, {"index", e->Scenes().ActiveIndex()}};
  });
  // Both filters are optional, and an empty string switches one off.
  Register("objects", [e](const Json& r) {
    const std::string tag = r.value("tag", std::string());
    const std::string prefix = r.value("under", std::string());
    Json list = Json::array();
    for (SceneObject* o : e->AllObjects()) {
      if (!tag.empty() && o->Tag() != tag) continue;
      std::string path = o->Path();
      // A plain text prefix, not a path step: "Canvas/Pan" also matches "Canvas/Panel".
      if (!prefix.empty() && path.rfind(prefix, 0) != 0) continue;
      Json comps = Json::array();
      // Destroyed components can still be in the list and are skipped, as are those for which
      // reflection has no name.
      for (const auto& c : o->Components())
        if (!c->IsDestroyed())
          if (std::string n = Reflection::NameOf(*c); !n.empty()) comps.push_back(n);
      list.push_back({{"path", std::move(path)}, {"tag", o->Tag()}, {"active", o->ActiveInHierarchy()},
                      {"components", std::move(comps)}});
    }
    return Json{{"objects", std::move(list)}};
  });
  Register("get", [](const Json& r) {
    const std::string field = RequireString(r, "field");
    // Object parts are tried first because they belong to the object itself and are not found as
    // components.
    if (const auto* part = ObjectPartOf(r)) {
      const ObjectFieldInfo* f = FindPartField(*part, RequireString(r, "component"), field);
      return Json{{"value", f->get(RequireObject(r))}};
    }
    Component& c = RequireComponent(r);
    const TypeInfo* t = Reflection::Of(c);
    const FieldInfo* f = t->FindField(field);
    // Every component can be switched on and off; types need not list that themselves.
    if (!f && field == "enabled") return Json{{"value", c.Enabled()}};
    if (!f) throw AutomationError{t->name + " has no field \"" + field + "\""};
    return Json{{"value", f->get(c)}};
  });
  Register("set", [](const Json& r) {
    const std::string field = RequireString(r, "field");
    if (const auto* part = ObjectPartOf(r)) {
      const std::string name = RequireString(r, "component");
      const ObjectFieldInfo* f = FindPartField(*part, name, field);
      if (!f->set) throw AutomationError{name + "." + field + " is read-only"};
      SceneObject& o = RequireObject(r);
      // The "value" test must come first: r is const, and indexing a const JSON object with a
      // missing key is undefined. The setter returns false when the value does not fit.
      if (!r.contains("value") || !f->set(o, r["value"])) throw AutomationError{"value does not fit " + name + "." + field};
      return Json{{"value", f->get(o)}};
    }
    Component& c = RequireComponent(r);
    const TypeInfo* t = Reflection::Of(c);
    const FieldInfo* f = t->FindField(field);
    if (!f) throw AutomationError{t->name + " has no field \"" + field + "\""};
    if (!f->set) throw AutomationError{t->name + "." + field + " is read-only"};
    if (!r.contains("value") || !f->set(c, r["value"])) {
      std::string message = "value does not fit " + t->name + "." + field;
      if (f->range) {
        std::ostringstream bounds;
        bounds << " (between " << f->range->min << " and " << f->range->max << ")";
        message += bounds.str();
      }
      throw AutomationError{message};
    }
    // Reads the field back, so the client sees what it holds now rather than an echo of the
    // request.
    return Json{{"value", f->get(c)}};
  });
  // Describes a type by name alone, so no object carrying it is needed. Object parts have fields
  // but no operations, hence the empty array.
  Register("fields", [](const Json& r) {
    const std::string name = RequireString(r, "component");
    Json list = Json::array();
    if (const auto* part = Reflection::FindObjectPart(name)) {
      for (const ObjectFieldInfo& f : *part) {
        Json entry{{"name", f.name}, {"writable", static_cast<bool>(f.set)}};
        if (f.range) entry["range"] = Json::array({f.range->min, f.range->max});
        list.push_back(std::move(entry));
      }
      return Json{{"fields", std::move(list)}, {"operations", Json::array()}};
    }
    const TypeInfo* t = Reflection::Find(name);
    if (!t) throw AutomationError{"unknown component type \"" + name + "\""};
    for (const FieldInfo& f : t->fields) {
      Json entry{{"name", f.name}, {"writable", static_cast<bool>(f.set)}};
      if (f.range) entry["range"] = Json::array({f.range->min, f.range->max});
      list.push_back(std::move(entry));
    }
    Json ops = Json::array();
    for (const OperationInfo& o : t->operations) ops.push_back(o.name);
    return Json{{"fields", std::move(list)}, {"operations", std::move(ops)}};
  });
  Register("call", [](const Json& r) {
    Component& c = RequireComponent(r);
    const TypeInfo* t = Reflection::Of(c);
    const std::string op = RequireString(r, "op");
    const OperationInfo* o = t->FindOperation(op);
    if (!o) throw AutomationError{t->name + " has no operation \"" + op + "\""};
    // The presence of "arg" picks the form of the call. Its path is resolved first, so an unknown
    // object is refused before the operation runs.
    if (r.contains("arg")) {
      // {"arg":"Canvas/Panel/Button"}: the scene object an object-taking operation receives.
      if (!o->callWithObject) throw AutomationError{t->name + "." + op + " takes no argument"};
      const auto& a = r["arg"];
      if (!a.is_string()) throw AutomationError{"arg must be an object path"};
      SceneObject* arg = Engine::Current().FindByPath(a.get<std::string>());
      if (!arg) throw AutomationError{"no object at \"" + a.get<std::string>() + "\""};
      o->callWithObject(c, arg);
    } else {
      o->call(c);
    }
    // Handle adds "ok" to the empty object, so success reads {"ok":true}.
    return Json::object();
  });
  Register("log", [](const Json&) {
    Json lines = Json::array();
    for (const LogLine& l : Log::TakeRecent()) lines.push_back({{"level", ToString(l.level)}, {"text", l.text}});
    return Json{{"lines", std::move(lines)}};
  });
  // Without "value" this only reads the scale. A new scale also changes how many frames a later
  // "advance" may ask for, since the physics step estimate grows with it.
  Register("time_scale", [](const Json& r) {
    if (r.contains("value")) Time::SetScale(static_cast<float>(RequireNumber(r, "value", 0, kMaxTimeScale)));
    return Json{{"value", Time::Scale()}};
  });
  Register("clock", [e](const Json&) {
    const TimeState& t = Time::State();
    return Json{{"frame", t.frameCount},        {"time", t.time},
                {"unscaledTime", t.unscaledTime}, {"realTime", t.realtimeSinceStartup},
                {"deltaTime", t.frameDeltaTime}, {"unscaledDeltaTime", t.unscaledDeltaTime},
                {"fixedDeltaTime", t.fixedDeltaTime}, {"timeScale", t.timeScale},
                {"suspended", e->SuspendRequested()}};
  });
  // Replays and end-to-end scripts start the shared random sequence from a known point, so
  // random choices (spawn points, shakes) come out the same in every run.
  Register("seed", [](const Json& r) {
    // The type test guards the conversions after it. Unsigned values too large for long long read
    // as negative and fall to the lower bound, so the cast to 32 bits below loses nothing.
    if (!r.contains("value") || !r["value"].is_number_integer() || r["value"].get<long long>() < 0 ||
        r["value"].get<long long>() > 0xFFFFFFFFll)
      throw AutomationError{"\"value\" must be a whole number from 0 to 4294967295"};
    Random::InitState(static_cast<std::uint32_t>(r["value"].get<long long>()));
    return Json::object();
  });
  Register("quit", [e](const Json&) {
    e->Quit();
    return Json::object();
  });
  Register("help", [](const Json&) {
    Json names = Json::array();
    // Lists whatever is in the table at the time of the call, including commands registered
    // elsewhere, in alphabetical order because the map is sorted.
    for (const auto& [name, h] : Handlers()) names.push_back(name);
    return Json{{"commands", std::move(names)}};
  });
}

}  // namespace rubble
