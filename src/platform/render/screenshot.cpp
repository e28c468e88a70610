// PNG output of the last frame.
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FAILURE_REASON
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace rubble {

bool Renderer::Screenshot(const std::string& path) {
  // The length test refuses a bare ".png" with no name before it, and the suffix match is
  // case-sensitive, so "a.PNG" is refused too.
  const bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
  // A NUL inside the string must be caught here: c_str() would end at it, so "a\0.png" would pass
  // the suffix test and yet write to a file called "a".
  if (!png || path.find('\0') != std::string::npos) {
    Log::Error("Renderer: screenshot path '" + path + "' refused (needs a file name ending in .png)");
    return false;
  }
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!backend->ReadPixels(rgba, w, h)) {
    Log::Warning("Renderer: no pixels to save to '" + path + "' (the " + std::string(BackendName()) +
                 " renderer draws none)");
    return false;
  }
  // Rows are tightly packed, hence the stride of w * 4 bytes. Both ReadPixels and the PNG writer
  // run rows from the top, so no flip is needed. A zero return means nothing usable was written.
  if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
    Log::Error("Renderer: could not write screenshot '" + path + "'");
    return false;
  }
  Log::Info("Renderer: screenshot " + std::to_string(w) + "x" + std::to_string(h) + " written to " + path);
  return true;
}

}  // namespace rubble
