#pragma once

#include "platform/window/handle.h"

class QKeyEvent;

UINT ToVirtualKey(const QKeyEvent& event);
/// The code page's character that the key types, "?" for one outside it, or 0.
unsigned ToKeyCharacter(const QKeyEvent& event);
int ToQtKey(UINT virtualKey);
bool IsKeypadKey(UINT virtualKey);
