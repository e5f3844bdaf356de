#pragma once

#include "client/base/item_fonts.h"
#include "platform/drawing/brush.h"

inline constexpr int kLeastPrefFontPoints = 6;
inline constexpr int kGreatestPrefFontPoints = 16;

/// How the user wants items to be shown. A new record has the defaults.
struct PrefSettings {
    PrefSettings();

    COLORREF fyiColor = RGB(128, 255, 128);
    COLORREF markColor = RGB(255, 255, 128);
    COLORREF nameColor = RGB(0, 128, 0);
    COLORREF newColor = RGB(0, 0, 128);
    /// The system's, not the user's choice.
    COLORREF textColor = GetSysColor(COLOR_WINDOWTEXT);
    LOGFONT defaultFont;
    LOGFONT referenceFont;
    LOGFONT messageFont;
    LOGFONT mapFont;
    bool showToolTips = true;

    bool operator==(const PrefSettings&) const = default;
};

/// What rows are drawn with on the screen, made from the preferences.
struct ItemStyles {
    CItemFonts defaultFonts;
    CItemFonts referenceFonts;
    CItemFonts messageFonts;
    CItemFonts sectionFonts;
    CBrush fyiBrush;
    CBrush markBrush;
};

/// Both have the defaults until others are applied. Windows hear of that through WM_SYSCOLORCHANGE.
const PrefSettings& GetPreferences();
const ItemStyles& GetItemStyles();
void ApplyPreferences(const PrefSettings& settings);

PrefSettings LoadPreferences();
void SavePreferences(const PrefSettings& settings);

// Single values of `[Preferences]`, whose keys are the name followed by "Font" or "Color".

LOGFONT GetPrefFont(std::string_view name, std::string_view defaultFace, int defaultPoints, int weight = FW_NORMAL);
void SetPrefFont(const LOGFONT& font, std::string_view name);
COLORREF GetPrefColor(std::string_view name, COLORREF fallback);
void SetPrefColor(std::string_view name, COLORREF color);
