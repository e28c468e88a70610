#pragma once
// JSON as text, both ways, for everything that leaves or enters the game as JSON (automation
// answers, recordings, the analytics log, data-file messages).
//
// Writing never fails: strings may hold bytes that are not UTF-8 (a damaged settings database,
// a file name), and one such byte must not stop the game, so invalid bytes are written as
// U+FFFD. Reading is guarded against nesting deep enough to exhaust the stack.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rubble {

/// j as JSON text, on one line (indent < 0) or indented; invalid UTF-8 becomes U+FFFD.
std::string JsonText(const nlohmann::json& j, int indent = -1);

/// Whether text is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsValidUtf8(std::string_view text);

/// Whether no array or object in the JSON text nests deeper than maxDepth (brackets inside
/// strings do not count). Linear and without recursion, so it can vet text before parsing.
bool NestingWithin(std::string_view text, std::size_t maxDepth);

}  // namespace rubble
