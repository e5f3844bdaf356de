#pragma once

#include "platform/controls/control.h"

inline constexpr std::string_view kEditClass = "Edit";

/// Wraps at the window's width; WS_VSCROLL gives it a scroll bar.
inline constexpr uint32_t ES_MULTILINE = 0x0004;
inline constexpr uint32_t ES_PASSWORD = 0x0020;
/// The selection also shows while the edit does not have the focus.
inline constexpr uint32_t ES_NOHIDESEL = 0x0100;
inline constexpr uint32_t ES_READONLY = 0x0800;
inline constexpr uint32_t ES_WANTRETURN = 0x1000;

inline constexpr int EN_SETFOCUS = 0x0100;
inline constexpr int EN_KILLFOCUS = 0x0200;
inline constexpr int EN_CHANGE = 0x0300; ///< Also sent from inside SetWindowText and ReplaceSel.

/// A text field. Its text has CR LF between lines, and positions count the bytes of that text.
class CEdit : public CWnd {
public:
    struct Selection {
        int start = 0;
        int end = 0;

        bool operator==(const Selection&) const = default;
    };

    bool Create(uint32_t style, const CRect& rect, CWnd* parent, UINT id);

    /// Bounds what the user can enter, not what the program sets.
    void LimitText(int length);
    int GetLimitText() const;
    void SetReadOnly(bool readOnly = true);

    /// Whether the user or ReplaceSel has changed the text since it was last set.
    bool GetModify() const;
    void SetModify(bool modified = true);

    Selection GetSel() const;
    /// An `end` of -1 is the end of the text; a `start` of -1 only takes the selection away. Scrolls to `end`.
    void SetSel(int start, int end);
    void ReplaceSel(std::string_view text);
};
