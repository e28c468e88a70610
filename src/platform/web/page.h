#pragma once
// What the game asks of the page it runs in: the options in its address and the moment the first
// frame is on screen. The page's own side is shell.html.
#include <string>

namespace rubble::page {

/// The value of ?name=value in the page's address; empty when absent or without a value.
std::string Param(const char* name);
/// Whether the address has ?name (with or without a value).
bool Has(const char* name);
/// Hides the loading bar and notes the time since the page began to load
/// (window.rubble.firstFrameSeconds).
void FirstFrameShown();
/// Shows why the game cannot start in place of the loading bar.
void ShowError(const std::string& message);

}  // namespace rubble::page
