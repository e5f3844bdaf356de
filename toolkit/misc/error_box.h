#pragma once

#include <string>
#include <string_view>

class CWnd;

inline constexpr int IDS_PRODUCT_NAME = 28;

/// LoadString, where a missing string is an assertion.
std::string LoadRequiredString(int id);

/// Shows the text with a stop icon and pumps messages until the user closes the box. A `captionId` of 0 stands for
/// the application's name. Without an owner, the box belongs to the nearest window with a caption around the focus.
void ShowErrorBox(std::string_view text, int captionId = IDS_PRODUCT_NAME, CWnd* owner = nullptr);
void ShowErrorBoxID(int messageId, int captionId = IDS_PRODUCT_NAME, CWnd* owner = nullptr);
