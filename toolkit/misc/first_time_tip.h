#pragma once

#include <string_view>

class CWnd;

/// Shows string `tipId`, continued by string `secondId` unless that is 0 and filled in with `argument`, until the
/// user switches that tip off. Returns how the dialog ended, or IDOK when the tip is off.
int ShowFirstTimeTip(int tipId, CWnd* parent = nullptr, int secondId = 0, std::string_view argument = {});
