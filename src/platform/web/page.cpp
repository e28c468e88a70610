/*
 * Reads options from the browser page's address and sends it status calls, through small
 * JavaScript functions. A text argument is a pointer the JavaScript side reads during the call,
 * while a returned option is a heap block the C++ side frees.
 */
#include "platform/web/page.h"

#include <emscripten.h>

#include <cstdlib>

namespace rubble::page {
namespace {

// A string malloc'ed for the caller, or null when the address has no such option.
EM_JS(char*, rubble_page_param, (const char* name), {
  var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
  if (value === null) return 0;
  var size = lengthBytesUTF8(value) + 1;
  var out = _malloc(size);
  stringToUTF8(value, out, size);
  return out;
});

EM_JS(void, rubble_page_first_frame, (), {
  if (window.rubble && window.rubble.firstFrame) window.rubble.firstFrame();
});

EM_JS(void, rubble_page_error, (const char* message), {
  var text = UTF8ToString(message);
  console.error("rubble: " + text);
  var status = document.getElementById("status");
  if (status) status.textContent = text;
});

}  // namespace

std::string Param(const char* name) {
  char* value = rubble_page_param(name);
  if (!value) return {};
  // Copies the text before its block is freed; "?name" alone gives an empty string here, the same
  // result as no option.
  std::string out = value;
  std::free(value);
  return out;
}

bool Has(const char* name) {
  char* value = rubble_page_param(name);
  const bool has = value != nullptr;
  // Freeing null does nothing, so an absent option needs no branch.
  std::free(value);
  return has;
}

void FirstFrameShown() { rubble_page_first_frame(); }

void ShowError(const std::string& message) { rubble_page_error(message.c_str()); }

}  // namespace rubble::page
