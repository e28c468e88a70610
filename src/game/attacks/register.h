#pragma once

namespace rubble {

/// Registers the projectiles and launchers (Destroyer, Rocket, Bullet, BulletPooling,
/// MissileLauncher, Missile) for the automation protocol.
void RegisterAttacksTypes();

}  // namespace rubble
