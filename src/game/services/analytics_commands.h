#pragma once

namespace rubble {

/// Adds {"cmd":"analytics_events"} -> {"ok":true,"design":[ids...],"lines":[log lines...]}:
/// the analytics events of this run, oldest first. "clear":true forgets them afterwards.
void RegisterAnalyticsCommands();

}  // namespace rubble
