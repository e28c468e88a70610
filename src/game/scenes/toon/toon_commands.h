#pragma once
// Moved to game/scenes/city/city_commands.h (every city shares it); this path still works.
#include "game/scenes/city/city_commands.h"
