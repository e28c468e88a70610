#include "platform/automation/automation.h"

#include <cmath>
#include <map>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace rubble {
namespace {

std::map<std::string, Automation::Handler, std::less<>>& Handlers() {
  static std::map<std::string, Automation::Handler, std::less<>> handlers;
  return handlers;
}

std::string RequireString(const Json& request, const char* key) {
  const auto it = request.find(key);
  if (it == request.end() || !it->is_string()) throw AutomationError{std::string("missing string field \"") + key + "\""};
  return it->get<std::string>();
}

Json Fail(std::string message) { return Json{{"ok", false}, {"error", std::move(message)}}; }

}  // namespace

void Automation::Register(std::string name, Handler handler) { Handlers()[std::move(name)] = std::move(handler); }

bool Automation::Has(std::string_view name) { return Handlers().find(name) != Handlers().end(); }

void Automation::Clear() { Handlers().clear(); }

Json Automation::Handle(const Json& request) {
  Json answer;
  try {
    if (!request.is_object()) return Fail("a command must be a JSON object");
    const auto cmd = request.find("cmd");
    if (cmd == request.end() || !cmd->is_string()) return Fail("missing string field \"cmd\"");
    const auto it = Handlers().find(cmd->get<std::string>());
    if (it == Handlers().end()) return Fail("unknown command \"" + cmd->get<std::string>() + "\"");
    answer = it->second(request);
    if (!answer.is_object()) answer = Json{{"value", answer}};
    if (!answer.contains("ok")) answer["ok"] = true;
  } catch (const AutomationError& e) {
    answer = Fail(e.message);
  } catch (const std::exception& e) {
    answer = Fail(e.what());
  }
  if (request.is_object() && request.contains("id")) answer["id"] = request["id"];
  return answer;
}

std::string Automation::HandleLine(std::string_view line) {
  Json request = Json::parse(line.begin(), line.end(), nullptr, /*allow_exceptions=*/false);
  if (request.is_discarded()) return Fail("malformed JSON line").dump();
  return Handle(request).dump();
}

SceneObject& RequireObject(const Json& request) {
  const std::string path = RequireString(request, "path");
  SceneObject* o = Engine::Current().FindByPath(path);
  if (!o) throw AutomationError{"no object at path \"" + path + "\""};
  return *o;
}

Component& RequireComponent(const Json& request) {
  SceneObject& o = RequireObject(request);
  const std::string type = RequireString(request, "component");
  if (!Reflection::Find(type)) throw AutomationError{"unknown component type \"" + type + "\""};
  Component* c = Reflection::FindOn(o, type);
  if (!c) throw AutomationError{"\"" + o.Path() + "\" has no " + type};
  return *c;
}

void Automation::RegisterCoreCommands(Engine& engine, double frameTime) {
  Engine* e = &engine;
  Register("advance", [e, frameTime](const Json& r) {
    long long frames = 0;
    if (r.contains("frames")) {
      if (!r["frames"].is_number_integer() || r["frames"].get<long long>() < 0)
        throw AutomationError{"\"frames\" must be a non-negative integer"};
      frames = r["frames"].get<long long>();
    } else if (r.contains("seconds")) {
      if (!r["seconds"].is_number() || r["seconds"].get<double>() < 0)
        throw AutomationError{"\"seconds\" must be a non-negative number"};
      frames = static_cast<long long>(std::ceil(r["seconds"].get<double>() / frameTime - 1e-9));
    } else {
      throw AutomationError{"advance needs \"frames\" or \"seconds\""};
    }
    for (long long i = 0; i < frames && !e->QuitRequested(); ++i) e->Tick(frameTime);
    return Json{{"frame", Time::FrameCount()}, {"time", Time::Now()}, {"realTime", Time::RealTime()}};
  });
  Register("load", [e, frameTime](const Json& r) {
    bool accepted;
    if (r.contains("index")) {
      if (!r["index"].is_number_integer()) throw AutomationError{"\"index\" must be an integer"};
      accepted = e->Scenes().Load(r["index"].get<int>());
    } else {
      accepted = e->Scenes().Load(RequireString(r, "scene"));
    }
    if (!accepted) throw AutomationError{"unknown scene"};
    e->Tick(frameTime);  // loads happen at the end of a frame
    return Json{{"scene", e->Scenes().ActiveName()}, {"index", e->Scenes().ActiveIndex()}};
  });
  Register("objects", [e](const Json& r) {
    const std::string tag = r.value("tag", std::string());
    const std::string prefix = r.value("under", std::string());
    Json list = Json::array();
    for (SceneObject* o : e->AllObjects()) {
      if (!tag.empty() && o->Tag() != tag) continue;
      std::string path = o->Path();
      if (!prefix.empty() && path.rfind(prefix, 0) != 0) continue;
      Json comps = Json::array();
      for (const auto& c : o->Components())
        if (!c->IsDestroyed())
          if (std::string n = Reflection::NameOf(*c); !n.empty()) comps.push_back(n);
      list.push_back({{"path", std::move(path)}, {"tag", o->Tag()}, {"active", o->ActiveInHierarchy()},
                      {"components", std::move(comps)}});
    }
    return Json{{"objects", std::move(list)}};
  });
  Register("get", [](const Json& r) {
    Component& c = RequireComponent(r);
    const TypeInfo* t = Reflection::Of(c);
    const std::string field = RequireString(r, "field");
    const FieldInfo* f = t->FindField(field);
    if (!f) throw AutomationError{t->name + " has no field \"" + field + "\""};
    return Json{{"value", f->get(c)}};
  });
  Register("set", [](const Json& r) {
    Component& c = RequireComponent(r);
    const TypeInfo* t = Reflection::Of(c);
    const std::string field = RequireString(r, "field");
    const FieldInfo* f = t->FindField(field);
    if (!f) throw AutomationError{t->name + " has no field \"" + field + "\""};
    if (!f->set) throw AutomationError{t->name + "." + field + " is read-only"};
    if (!r.contains("value") || !f->set(c, r["value"])) throw AutomationError{"value does not fit " + t->name + "." + field};
    return Json{{"value", f->get(c)}};
  });
  Register("call", [](const Json& r) {
    Component& c = RequireComponent(r);
    const TypeInfo* t = Reflection::Of(c);
    const std::string op = RequireString(r, "op");
    const OperationInfo* o = t->FindOperation(op);
    if (!o) throw AutomationError{t->name + " has no operation \"" + op + "\""};
    o->call(c);
    return Json::object();
  });
  Register("log", [](const Json&) {
    Json lines = Json::array();
    for (const LogLine& l : Log::TakeRecent()) lines.push_back({{"level", ToString(l.level)}, {"text", l.text}});
    return Json{{"lines", std::move(lines)}};
  });
  Register("time_scale", [](const Json& r) {
    if (r.contains("value")) {
      if (!r["value"].is_number()) throw AutomationError{"\"value\" must be a number"};
      Time::SetScale(r["value"].get<float>());
    }
    return Json{{"value", Time::Scale()}};
  });
  // Replays and end-to-end scripts start the shared random sequence from a known point, so
  // random choices (spawn points, shakes) come out the same in every run.
  Register("seed", [](const Json& r) {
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
    for (const auto& [name, h] : Handlers()) names.push_back(name);
    return Json{{"commands", std::move(names)}};
  });
}

}  // namespace rubble
