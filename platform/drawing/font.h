#pragma once

#include <string>

class CTypeface;

inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

/// Coordinates are 96-dpi pixels on every screen.
inline constexpr int kScreenPixelsPerInch = 96;

struct LOGFONT {
    std::string lfFaceName;
    /// Negative: the height of the characters. Positive: that of their cell. Zero: a default size.
    int lfHeight = 0;
    int lfWeight = FW_NORMAL;
    bool lfItalic = false;

    bool operator==(const LOGFONT&) const = default;
};

/// The `lfHeight` of a size in points.
constexpr int PointsToFontHeight(int points)
{
    return -(points * kScreenPixelsPerInch) / 72;
}

struct TEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmAveCharWidth = 0;
};

/// A cheap value. It needs no display until text is measured or drawn; the default one draws as the system font.
class CFont {
public:
    CFont() = default;
    explicit CFont(const LOGFONT& description);

    bool IsNull() const { return !m_typeface; }
    const LOGFONT& GetLogFont() const;
    bool operator==(const CFont&) const = default;

    /// For the layer's own use.
    CTypeface& GetTypeface() const;

private:
    CTypeface* m_typeface = nullptr;
};

enum StockFont { SYSTEM_FONT };

CFont GetStockObject(StockFont font);
