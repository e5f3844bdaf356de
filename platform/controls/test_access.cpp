/*
 * Grabs the Qt widget behind a window into a PNG file; without a widget the result is false.
 */
#include "platform/controls/test_access.h"

#include "platform/window/internal/hosting.h"

#include <QFile>
#include <QPixmap>
#include <QWidget>

bool SaveWindowPicture(HWND window, const std::string& pngPath)
{
    QWidget* const widget = GetWindowWidget(window);
    return widget && widget->grab().save(QFile::decodeName(pngPath.c_str()), "PNG");
}
