/*
 * Holds the process-wide settings in a function static, which Reset overwrites in place.
 */
#include "platform/render/render_settings.h"

namespace rubble {

RenderSettings& RenderSettings::Current() {
  static RenderSettings settings;
  return settings;
}

void RenderSettings::Reset() {
  Current() = RenderSettings{};
}

}  // namespace rubble
