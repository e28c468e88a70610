#pragma once

namespace rubble {

/// Adds an automation command that counts what the running scene holds, so that long runs can
/// tell a scene that leaves more behind each time it loads:
///   {"cmd":"counts"} -> {"ok":true,"objects":838,"active":610,"components":2400,"physics":412,
///                        "tags":{"Building":300,...}}
/// "objects" counts every scene object (active or not), "physics" the simulation's objects.
void RegisterCountsCommand();

}  // namespace rubble
