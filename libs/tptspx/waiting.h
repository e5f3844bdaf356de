#pragma once

#include <functional>
#include <string_view>

/// Dispatches all but the user's input, under the hourglass, until `isOver` or the time is up. Returns `isOver`.
bool HourGlassWait(int rgstIdx, int seconds, const std::function<bool()>& isOver);

/// Puts the text into the registration's status bar, if it has one.
void ShowProgress(int rgstIdx, std::string_view text);
