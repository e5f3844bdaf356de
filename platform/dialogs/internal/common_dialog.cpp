/*
 * Runs a QDialog modally like a dialog of our own: a CModalScope blocks the owner and gives the
 * focus back, while g_running tells which dialog is up.
 */
#include "platform/dialogs/internal/common_dialog.h"

#include "platform/controls/dialog_units.h"
#include "platform/dialogs/modal_scope.h"
#include "platform/drawing/internal/qt_bridge.h"
#include "platform/window/internal/qt_dialog.h"

#include <QDialog>

#include <utility>

namespace {

OpenCommonDialog g_running;

} // namespace

bool RunCommonDialog(QDialog& dialog, const CWnd* parent, HWND extraControls)
{
    const CWnd* const owner = FindModalOwner(parent);
    CModalScope scope;
    scope.BlockOwner(owner);
    dialog.setFont(ToQFont(GetDialogFont()));

    // Dialogs can nest, so the outer entry is put back afterwards rather than cleared.
    const OpenCommonDialog outer = std::exchange(g_running, {&dialog, extraControls});
    const bool accepted = RunQtDialog(dialog, owner);
    g_running = outer;

    scope.Release();
    scope.RestoreFocus();
    return accepted;
}

OpenCommonDialog GetRunningCommonDialog()
{
    return g_running;
}
