#pragma once

#include "platform/dialogs/message_box.h"

#include <cstdint>
#include <string>
#include <vector>

struct MessageBoxButton {
    /// Only the ids of the standard buttons and kMessageBoxOtherId end the box.
    int id;
    std::string label;
};

inline constexpr int kMessageBoxOtherId = 99;

// The box, and its controls besides the buttons.
inline constexpr UINT IDD_MESSAGE_BOX = 8101;
inline constexpr UINT IDC_BOX_TEXT = 8104;
inline constexpr UINT IDC_BOX_ICON = 8105;

struct MessageBoxOptions {
    /// Up to five, in place of those of the type.
    std::vector<MessageBoxButton> buttons;
    /// An icon of the program, in place of that of the type.
    uint16_t icon = 0;
    /// Gets the box's window as it opens. Sending that the WM_COMMAND of a button ends the box from outside.
    HWND* window = nullptr;
};

/// The toolkit's own message box, laid out to fit its text and buttons. `type` holds MB_ flags. Returns the id of the
/// button that ended it.
int WndMessageBox(CWnd* owner, std::string_view text, std::string_view caption, UINT type);
int WndMessageBoxEx(CWnd* owner, std::string_view text, std::string_view caption, UINT type,
                    const MessageBoxOptions& options);
