/*
 * Answers GetSystemMetrics from fixed sizes, except for the screen sizes, which come from Qt's
 * primary screen and need the application to exist first.
 */
#include "platform/window/metrics.h"

#include "platform/window/internal/surface.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr int kScrollBarThickness = 16;
constexpr int kCaptionHeight = 20;
constexpr int kMenuHeight = 20;
constexpr int kFrameThickness = 4;
constexpr int kIconSize = 32;
constexpr int kCaptionButtonSize = 18;

QSize GetScreenSize()
{
    EnsureApplication();
    return QGuiApplication::primaryScreen()->size();
}

} // namespace

int GetSystemMetrics(SystemMetric metric)
{
    switch (metric) {
    case SM_CXSCREEN:
    // The full-screen width equals the screen width, as a caption takes height only.
    case SM_CXFULLSCREEN:
        return GetScreenSize().width();
    case SM_CYSCREEN:
        return GetScreenSize().height();
    case SM_CYFULLSCREEN:
        // Leaves room for the nominal caption: a screen 1080 high gives 1060.
        return GetScreenSize().height() - kCaptionHeight;
    case SM_CXVSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYHSCROLL:
        return kScrollBarThickness;
    case SM_CYCAPTION:
        return kCaptionHeight;
    case SM_CYMENU:
        return kMenuHeight;
    // Plain borders are one unit thick, which GetFrameInsets relies on for windows with WS_BORDER
    // alone.
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME:
        return kFrameThickness;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return kIconSize;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return kCaptionButtonSize;
    }
    // Reached only by a value that is not one of the enumerators.
    return 0;
}
