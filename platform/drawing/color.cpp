/*
 * Gives the fixed system colours and converts between COLORREF and Qt's QColor.
 */
#include "platform/drawing/color.h"

#include "platform/drawing/internal/qt_bridge.h"

COLORREF GetSysColor(SysColor index)
{
    switch (index) {
    case COLOR_ACTIVECAPTION:
    case COLOR_HIGHLIGHT:
        return RGB(0, 0, 128);
    case COLOR_WINDOW:
    case COLOR_CAPTIONTEXT:
    case COLOR_HIGHLIGHTTEXT:
    case COLOR_BTNHIGHLIGHT:
        return kWhite;
    case COLOR_BACKGROUND:
    case COLOR_ACTIVEBORDER:
    case COLOR_INACTIVEBORDER:
    case COLOR_BTNFACE:
    case COLOR_INACTIVECAPTIONTEXT:
        return kLightGray;
    case COLOR_INACTIVECAPTION:
    case COLOR_APPWORKSPACE:
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT:
        return kGray;
    // These break out to the black at the end, which an index without a case gets as well.
    case COLOR_WINDOWFRAME:
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
        break;
    }
    return kBlack;
}

QColor ToQColor(COLORREF color)
{
    return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

// Any transparency is lost, since a COLORREF made by RGB has no place for it.
COLORREF FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}
