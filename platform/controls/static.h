#pragma once

#include "platform/controls/control.h"

inline constexpr std::string_view kStaticClass = "Static";

inline constexpr uint32_t SS_LEFT = 0x0;
inline constexpr uint32_t SS_CENTER = 0x1;
inline constexpr uint32_t SS_RIGHT = 0x2;
inline constexpr uint32_t SS_ICON = 0x3;
/// A sunken outline through which the parent shows. Two pixels high or wide, it is an etched line.
inline constexpr uint32_t SS_BLACKFRAME = 0x7;
inline constexpr uint32_t SS_LEFTNOWORDWRAP = 0xC;
inline constexpr uint32_t SS_TYPEMASK = 0xF;
/// "&" is an ordinary character. For every text that comes from a user or a server.
inline constexpr uint32_t SS_NOPREFIX = 0x80;
/// One line, centred vertically.
inline constexpr uint32_t SS_CENTERIMAGE = 0x200;

/// A label, an icon or a frame. The mouse goes through it.
class CStatic : public CWnd {
public:
    bool Create(std::string_view text, uint32_t style, const CRect& rect, CWnd* parent, UINT id = IDC_STATIC);

    /// For SS_ICON: an icon resource, one of the IDI_ icons, or 0.
    void SetIcon(uint16_t icon);
    uint16_t GetIcon() const;
};
