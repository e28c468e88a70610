#pragma once

namespace rubble {

/// Adds an automation command that counts what the running scene holds, so that long runs can
/// tell a scene that leaves more behind each time it loads:
///   {"cmd":"counts"} -> {"ok":true,"objects":838,"active":610,"components":2400,"physics":412,
///                        "tags":{"Building":300,...},"kept":{"objects":1,"components":3},
///                        "assets":{"meshes":900,"textures":12,"ui_textures":9,...}}
/// "objects" counts every scene object (active or not), "physics" the simulation's objects,
/// "kept" the objects (and their components) that live across scenes, such as the menu's music.
/// "assets" what lives outside the objects: {"meshes", "materials"} alive, the renderer's
/// {"textures", "texture_bytes"}, the UI's {"ui_textures", "ui_texture_bytes"}, and
/// "heap_bytes", what the program has allocated and not freed (-1 where unknown).
void RegisterCountsCommand();

}  // namespace rubble
