/*
 * Lets automation scripts read back, as JSON, what the SDK has recorded.
 */
#include "game/services/analytics_commands.h"

#include "platform/automation/automation.h"
#include "platform/services/analytics_sdk.h"

namespace rubble {

void RegisterAnalyticsCommands() {
  Automation::Register("analytics_events", [](const Json& r) {
    Json design = Json::array();
    Json lines = Json::array();
    for (const AnalyticsEvent& e : AnalyticsSdk::Events()) {
      if (e.kind == AnalyticsEventKind::Design) design.push_back(e.eventId);
      lines.push_back(e.line);
    }
    // Clears only after both arrays are filled, so the reply still holds the events being dropped.
    if (r.value("clear", false)) AnalyticsSdk::ClearEvents();
    return Json{{"design", std::move(design)}, {"lines", std::move(lines)}};
  });
}

}  // namespace rubble
