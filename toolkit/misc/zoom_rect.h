#pragma once

#include "platform/core/geometry.h"

class CDC;

/// Lets a focus rectangle glide from `rect` towards `target` for a tenth of a second, leaving nothing behind.
/// No message is dispatched meanwhile.
void DrawZoomRect(CDC& dc, CRect rect, CPoint target);
