// Every number a script can write through automation has a range, and a value outside it is
// refused without changing anything: over the registry itself, over the values every scene
// holds, and for the fields whose unbounded values once broke the game.
#include "frontend_fixture.h"

#include <limits>

#include "game/fracture/toggle_text.h"
#include "game/frontend/machine_selection.h"
#include "platform/input/key.h"

namespace rubble {
namespace {

using test::FrontEndTest;

class FieldRanges : public FrontEndTest {
 protected:
  Json Set(const std::string& component, const std::string& field, const Json& value) {
    return Automation::Handle({{"cmd", "set"}, {"path", "Probe"}, {"component", component}, {"field", field}, {"value", value}});
  }
  Json Get(const std::string& component, const std::string& field) {
    return Automation::Handle({{"cmd", "get"}, {"path", "Probe"}, {"component", component}, {"field", field}})["value"];
  }
};

// ToggleText.toggleKey = -2147483648 read outside the key table on the next frame, and
// machineSelection.count = -2147483648 overflowed when the previous machine was worked out.
TEST_F(FieldRanges, EnumAndCountFieldsRefuseValuesOutsideTheirOwn) {
  Install();
  SceneObject& probe = engine.CreateObject("Probe");
  probe.AddComponent<ToggleText>();
  probe.AddComponent<machineSelection>();
  engine.RunFrames(1, kDt);
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    const char* component;
    const char* field;
    Json value;
    bool accepted;
  };
  const Case cases[] = {
      {"ToggleText", "toggleKey", kMin, false},
      {"ToggleText", "toggleKey", -1, false},
      {"ToggleText", "toggleKey", static_cast<int>(Key::Count), false},
      {"ToggleText", "toggleKey", kMax, false},
      {"ToggleText", "toggleKey", 1.5, false},
      {"ToggleText", "toggleKey", static_cast<int>(Key::Num9), true},
      {"ToggleText", "toggleKey", static_cast<int>(Key::Unknown), true},
      {"machineSelection", "count", kMin, false},
      {"machineSelection", "count", 0, false},
      {"machineSelection", "count", -1, false},
      {"machineSelection", "count", kMax, false},
      {"machineSelection", "count", 1001, false},
      {"machineSelection", "count", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.component) + "." + c.field + " = " + c.value.dump());
    const Json before = Get(c.component, c.field);
    const Json answer = Set(c.component, c.field, c.value);
    EXPECT_EQ(answer["ok"].get<bool>(), c.accepted) << answer.dump();
    EXPECT_EQ(Get(c.component, c.field), c.accepted ? c.value : before) << "a refused value changes nothing";
    if (!c.accepted) {
      EXPECT_NE(answer["error"].get<std::string>().find("between"), std::string::npos) << answer.dump();
    }
    engine.RunFrames(1, kDt);  // the next frame reads the field
  }
}

TEST_F(FieldRanges, EveryWritableNumericFieldHasARange) {
  Install();
  int numeric = 0;
  Reflection::ForEachType([&](const TypeInfo& t) {
    for (const FieldInfo& f : t.fields) {
      if (!f.set || !f.numeric) continue;
      ++numeric;
      EXPECT_TRUE(f.range.has_value()) << t.name << "." << f.name << " can be set to any number";
      if (f.range) {
        EXPECT_LE(f.range->min, f.range->max) << t.name << "." << f.name;
      }
    }
  });
  EXPECT_GT(numeric, 0) << "the registry is filled";
  Reflection::ForEachObjectPart([](const std::string& part, const std::vector<ObjectFieldInfo>& fields) {
    for (const ObjectFieldInfo& f : fields) {
      if (f.set) {
        EXPECT_TRUE(f.range.has_value()) << part << "." << f.name;
      }
    }
  });
}

// The numbers of a field's value (one, or the components of a vector or colour).
std::vector<double> Numbers(const Json& value) {
  std::vector<double> out;
  if (value.is_number()) out.push_back(value.get<double>());
  if (value.is_array())
    for (const Json& e : value)
      if (e.is_number()) out.push_back(e.get<double>());
  return out;
}

// What the scenes hold must lie inside the ranges (a range too narrow for the game's own values
// would refuse a script writing one back), and a value just past a range is refused everywhere.
TEST_F(FieldRanges, EverySceneValueLiesInItsRangeAndOneJustPastItIsRefused) {
  Install();
  int checked = 0;
  for (const std::string& scene : engine.Scenes().Names()) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(engine.Scenes().Load(scene));
    engine.RunFrames(2, kDt);
    ASSERT_EQ(engine.Scenes().ActiveName(), scene);
    for (SceneObject* o : engine.AllObjects()) {
      for (const auto& c : o->Components()) {
        if (c->IsDestroyed()) continue;
        const TypeInfo* t = Reflection::Of(*c);
        if (!t) continue;
        for (const FieldInfo& f : t->fields) {
          if (!f.set || !f.range) continue;
          const Json value = f.get(*c);
          const std::vector<double> numbers = Numbers(value);
          if (numbers.empty()) continue;
          const std::string where = o->Path() + " " + t->name + "." + f.name + " = " + value.dump();
          for (const double v : numbers) EXPECT_TRUE(f.range->Contains(v)) << where;
          Json past = value;
          if (past.is_array()) {
            past[0] = f.range->max + 1;
          } else {
            past = f.range->max + 1;
          }
          EXPECT_FALSE(f.set(*c, past)) << where << " took " << past.dump();
          EXPECT_EQ(f.get(*c), value) << where;
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 1000) << "the scenes were walked";
}

}  // namespace
}  // namespace rubble
