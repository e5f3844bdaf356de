#pragma once

#include <optional>
#include <string>
#include <string_view>

// The desktop's clipboard, as the program's text: code page bytes with CR LF.

void SetClipboardText(std::string_view text);
std::optional<std::string> GetClipboardText();
bool IsClipboardTextAvailable();
