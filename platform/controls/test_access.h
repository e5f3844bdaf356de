#pragma once

#include "platform/window/handle.h"

#include <string>

// For tests: what they cannot do through InjectMouse and InjectKey.

/// As if the user had dropped the list down and clicked that item. The caller pumps afterwards.
void PickComboBoxItem(HWND comboBox, int index);

/// Writes the window as it shows now, children included.
bool SaveWindowPicture(HWND window, const std::string& pngPath);
