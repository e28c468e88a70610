#pragma once
namespace rubble {

class Engine;
struct Platform;

/// The windowed loop: SDL events into the input layer, one engine frame per iteration on the
/// real clock, until the window closes or the game quits.
int RunWindowed(Engine& engine, Platform& platform);

}  // namespace rubble
