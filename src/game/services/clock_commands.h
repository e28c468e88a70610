#pragma once

namespace rubble {

/// Adds the automation command of the wall clock (the daily rewards' calendar clock):
///   {"cmd":"wall_clock"}                                -> {"ok":true,"now":"2026-12-23 15:04:05","epoch":...,"fixed":false}
///   {"cmd":"wall_clock","set":"2026-12-24 09:00:00"}    (or "set": seconds since 1970) stops it there
///   {"cmd":"wall_clock","advance":86400}                moves it forward by whole seconds
///   {"cmd":"wall_clock","reset":true}                   back to the system clock
void RegisterClockCommands();

}  // namespace rubble
