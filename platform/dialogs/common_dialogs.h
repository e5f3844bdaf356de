#pragma once

#include "platform/drawing/color.h"
#include "platform/drawing/font.h"

#include <optional>

class CWnd;

// Both pump messages until the user has chosen, and answer nothing for Cancel.

std::optional<COLORREF> ChooseColor(CWnd* owner, COLORREF initial);

/// The size chosen is kept between the two limits.
std::optional<LOGFONT> ChooseFont(CWnd* owner, const LOGFONT& initial, int minimumPoints, int maximumPoints);
