/*
 * Finds the common dialog that is running and reads or operates it through Qt, entering a choice
 * and then closing it as OK or Cancel would. The answers reach their dialog through GetRunning,
 * which accepts only the kind of dialog that the answer is for.
 */
#include "platform/dialogs/test_answers.h"

#include "platform/controls/internal/qt_text.h"
#include "platform/core/diagnostics.h"
#include "platform/dialogs/internal/common_dialog.h"
#include "platform/drawing/internal/qt_bridge.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>

#include <cstdlib>

namespace {

// Gives null when no dialog runs or it is of another kind, so callers test the result before using
// it.
template <class Dialog>
Dialog* GetRunning()
{
    auto* const dialog = qobject_cast<Dialog*>(GetRunningCommonDialog().dialog);
    VT_ASSERT(dialog);
    return dialog;
}

} // namespace

std::optional<CommonDialogState> GetOpenCommonDialog()
{
    const auto [dialog, extraControls] = GetRunningCommonDialog();
    if (!dialog || !dialog->isVisible())
        return std::nullopt;
    const auto* const files = qobject_cast<QFileDialog*>(dialog);
    const QString path = files ? files->selectedFiles().value(0) : QString();
    return CommonDialogState{FromQString(dialog->windowTitle()), QFile::encodeName(path).toStdString(), extraControls};
}

void AnswerFileDialog(const std::vector<std::string>& paths)
{
    auto* const dialog = GetRunning<QFileDialog>();
    if (!dialog)
        return;
    QStringList names;
    for (const std::string& path : paths) {
        const QFileInfo file(QFile::decodeName(path.c_str()));
        // Only bare names go into the edit field, so the dialog has to be in their directory. With
        // several paths, that of the last one stands.
        dialog->setDirectory(file.absolutePath());
        // QFileDialog tells several names apart by their quotes, as in "a.txt" "b.txt"; a single
        // name goes in bare.
        names << (paths.size() > 1 ? '"' + file.fileName() + '"' : file.fileName());
    }
    // What is selected in the list would win over the names.
    dialog->findChild<QListView*>("listView")->clearSelection();
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(names.join(' '));
    // QFileDialog makes its own accept protected. Called through the base class it is accessible,
    // and being virtual it still runs.
    static_cast<QDialog*>(dialog)->accept();
}

void AnswerColorDialog(COLORREF color)
{
    if (auto* const dialog = GetRunning<QColorDialog>()) {
        dialog->setCurrentColor(ToQColor(color));
        dialog->accept();
    }
}

void AnswerFontDialog(const LOGFONT& font)
{
    if (auto* const dialog = GetRunning<QFontDialog>()) {
        QFont chosen = ToQFont(CFont(font));
        // The height may be negative, so its sign is dropped. At 96 pixels to the inch, -16 gives
        // 12 points.
        chosen.setPointSize(qRound(std::abs(font.lfHeight) * 72.0 / kScreenPixelsPerInch));
        dialog->setCurrentFont(chosen);
        dialog->accept();
    }
}

void CancelCommonDialog()
{
    if (auto* const dialog = GetRunning<QDialog>())
        dialog->reject();
}
