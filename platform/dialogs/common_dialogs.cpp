/*
 * Runs Qt's own color and font dialogs and translates between Qt's types and the program's. Each
 * function fills its dialog with the initial value, hands it to RunCommonDialog and converts the
 * selection only if that returned true.
 */
#include "platform/dialogs/common_dialogs.h"

#include "platform/dialogs/internal/common_dialog.h"
#include "platform/drawing/internal/qt_bridge.h"
#include "platform/window/internal/surface.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>

#include <algorithm>

namespace {

constexpr double kPointsPerPixel = 72.0 / kScreenPixelsPerInch;

} // namespace

std::optional<COLORREF> ChooseColor(CWnd* owner, COLORREF initial)
{
    // Qt needs its application object before a widget is constructed.
    EnsureApplication();
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowTitle("Color");
    dialog.setCurrentColor(ToQColor(initial));
    if (!RunCommonDialog(dialog, owner))
        return std::nullopt;
    return FromQColor(dialog.selectedColor());
}

std::optional<LOGFONT> ChooseFont(CWnd* owner, const LOGFONT& initial, int minimumPoints, int maximumPoints)
{
    EnsureApplication();
    QFont font = ToQFont(CFont(initial));
    // Replaces the pixel size by one in points, the unit that the font dialog shows. At 96 pixels
    // per inch, 16 pixels would be 12 points.
    font.setPointSize(qRound(font.pixelSize() * kPointsPerPixel));
    QFontDialog dialog;
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setWindowTitle("Font");
    dialog.setCurrentFont(font);
    // Our fonts have neither underline nor strike-out.
    for (QCheckBox* const effect : dialog.findChildren<QCheckBox*>())
        effect->parentWidget()->setEnabled(false);
    if (!RunCommonDialog(dialog, owner))
        return std::nullopt;

    QFont chosen = dialog.selectedFont();
    // The dialog knows nothing of the limits, so they are applied afterwards. std::clamp requires
    // that minimumPoints does not exceed maximumPoints.
    chosen.setPointSize(std::clamp(chosen.pointSize(), minimumPoints, maximumPoints));
    LOGFONT description = FromQFont(chosen);
    // The family that was offered may only stand in for the face that the program named.
    if (chosen.family() == font.family())
        description.lfFaceName = initial.lfFaceName;
    return description;
}
