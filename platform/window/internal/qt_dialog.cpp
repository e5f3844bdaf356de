#include "platform/window/internal/qt_dialog.h"

#include "platform/window/internal/hosting.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"

#include <QDialog>
#include <QWindow>

bool RunQtDialog(QDialog& dialog, const CWnd* owner)
{
    // The owner may be destroyed while we pump, so its widget must not become the dialog's parent.
    if (const QWidget* widget = owner ? GetWindowWidget(owner->GetSafeHwnd()) : nullptr) {
        dialog.winId();
        dialog.windowHandle()->setTransientParent(widget->window()->windowHandle());
    }
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    while (dialog.isVisible()) {
        if (!PumpMessage())
            dialog.reject();
    }
    return dialog.result() == QDialog::Accepted;
}
