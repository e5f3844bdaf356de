/*
 * Packs a colour into one 32-bit number and takes it apart again, all at compile time if need be,
 * and names the common greys and the system colours.
 */
#pragma once

#include <cstdint>

/// Red in the low byte, then green, then blue.
using COLORREF = uint32_t;

constexpr COLORREF RGB(uint8_t red, uint8_t green, uint8_t blue)
{
    // Green and blue are widened to unsigned 32 bits before they are shifted. RGB(0, 0, 128) gives
    // 0x800000.
    return red | COLORREF{green} << 8 | COLORREF{blue} << 16;
}

constexpr uint8_t GetRValue(COLORREF color)
{
    return static_cast<uint8_t>(color);
}

constexpr uint8_t GetGValue(COLORREF color)
{
    // The cast drops the bits above the wanted byte: 0x123456 shifted is 0x1234, of which 0x34
    // stays.
    return static_cast<uint8_t>(color >> 8);
}

constexpr uint8_t GetBValue(COLORREF color)
{
    return static_cast<uint8_t>(color >> 16);
}

inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kGray = RGB(128, 128, 128);
inline constexpr COLORREF kLightGray = RGB(192, 192, 192);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);

enum SysColor {
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
};

/// The classic grey scheme, whatever the desktop's theme.
COLORREF GetSysColor(SysColor index);
