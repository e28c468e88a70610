#include "game/services/register.h"

namespace rubble {

void RegisterServicesTypes() {}

}  // namespace rubble
