#pragma once
// Automation commands for scripted input and buttons (screen points are pixels, top-left origin):
//   {"cmd":"tap","x":640,"y":360}                       finger down, up one frame later
//   {"cmd":"press","x":640,"y":360,"hold":0.19}         held for game seconds, then released
//   {"cmd":"drag","from":[100,100],"to":[400,100],"seconds":0.5}
//   {"cmd":"pinch","center":[640,360],"from":100,"to":300,"seconds":0.5}
//   {"cmd":"key","name":"Escape"}                       pressed for one frame
//   {"cmd":"mouse_move","x":640,"y":360}                the mouse pointer (hover), one frame
//   {"cmd":"wheel","x":640,"y":360,"notches":-2}        wheel over a point (y < 0: toward the user)
//   {"cmd":"press_button","path":"Canvas/Pause"}        as a click on that button would
//   {"cmd":"tap_element","path":"Canvas/Pause"}         a real tap at the element's centre
namespace rubble {

class Engine;

/// frameTime: seconds per frame of the driven clock while input is played.
void RegisterInputCommands(Engine& engine, double frameTime);

}  // namespace rubble
