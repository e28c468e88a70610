#pragma once

namespace rubble {

/// Adds the automation commands of the city:
///   {"cmd":"tap_object","path":"Buildings_Level1/Building0/Piece3"}  (or "name")
///   {"cmd":"tap_world","point":[x,y,z]}
/// Both tap at the object's (or point's) screen point through the main camera. With
/// "via":"input" (the default when an input system exists) a touch goes down and up through the
/// input layer on the next frames; with "via":"fire" Touchpad::fire is raised at once.
/// Answer: {"ok":true,"screen":[x,y],"via":"..."}; off-screen or behind the camera is an error.
void RegisterCityCommands();

}  // namespace rubble
