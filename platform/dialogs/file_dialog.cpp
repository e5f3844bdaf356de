/*
 * Runs Qt's file dialog behind the interface of a CDialog. DoModal turns the options into settings
 * of a QFileDialog, shows it until a choice is confirmed or the user cancels, and leaves the
 * chosen paths in m_paths. With a template, a hidden dialog window is created first; its controls
 * appear as Qt twins among the file dialog's widgets, and what the user changes there is copied
 * back before UpdateData reads it. Paths cross between Qt and the program in the file system's
 * native bytes.
 */
#include "platform/dialogs/file_dialog.h"

#include "platform/controls/internal/qt_text.h"
#include "platform/core/diagnostics.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/internal/common_dialog.h"
#include "platform/dialogs/internal/extra_controls.h"
#include "platform/dialogs/message_box.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "platform/window/internal/surface.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>

namespace {

QString ToQPath(const std::string& path)
{
    return QFile::decodeName(path.c_str());
}

std::string FromQPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

/// Qt wants the patterns in brackets after the description. Here "*.*" would miss names without a dot.
QStringList ToNameFilters(std::string_view filter)
{
    const std::vector<std::string> fields = Split(filter, '|');
    QStringList filters;
    // A description with no patterns after it is dropped, and an empty one ends the list, so a
    // filter that closes with "||" gains no blank entry.
    for (size_t at = 0; at + 1 < fields.size() && !fields[at].empty(); at += 2) {
        // "Text Files (*.txt)" with the patterns "*.txt;*.log" becomes "Text Files (*.txt *.log)".
        // Without a bracket, find gives npos and the whole field is the description.
        const std::string_view description = Trim(std::string_view(fields[at]).substr(0, fields[at].find('(')));
        const std::string patterns = ReplaceAll(ReplaceAll(Trim(fields[at + 1]), "*.*", "*"), ";", " ");
        filters << ToQString(Format("%s (%s)", description, patterns));
    }
    return filters.isEmpty() ? QStringList("All Files (*)") : filters;
}

std::string GetTitle(const FileDialogOptions& options)
{
    if (!options.title.empty())
        return options.title;
    return options.save ? "Save As" : "Open";
}

void Configure(QFileDialog& dialog, const FileDialogOptions& options)
{
    // Qt's own question would hold up our message loop.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setWindowTitle(ToQString(GetTitle(options)));
    dialog.setViewMode(QFileDialog::List);
    dialog.setNameFilters(ToNameFilters(options.filter));
    dialog.setDirectory(ToQPath(GetCurrentDirectory()));
    if (options.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(ToQString(options.defaultExtension).toLower());
    } else {
        dialog.setFileMode(options.flags & OFN_ALLOWMULTISELECT ? QFileDialog::ExistingFiles
                                                                : QFileDialog::ExistingFile);
    }
    // Comes last, because an absolute path also moves the dialog to its directory, which
    // setDirectory above would undo.
    if (!options.fileName.empty())
        dialog.selectFile(ToQPath(options.fileName));
}

CExtraControls* AddExtraControls(QFileDialog& dialog, HWND hidden)
{
    // The grid belongs to Qt's own dialog, so this relies on DontUseNativeDialog. The extras take
    // a new row below the others, across all columns, and the dialog then owns them.
    auto* const grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!IsWindow(hidden) || !VT_ASSERT(grid))
        return nullptr;
    auto* const extras = new CExtraControls(hidden);
    grid->addWidget(extras, grid->rowCount(), 0, 1, grid->columnCount());
    return extras;
}

/// F1 asks for the help of the dialog's own controls, or else of the window that opened it. Qt only queues the
/// request: the help runs from our own dispatch. The dialog's widgets would take the key before the dialog sees it.
class CHelpKey : public QObject {
public:
    CHelpKey(QWidget& dialog, HWND asked) : QObject(&dialog), m_dialog(dialog), m_asked(asked)
    {
        // A filter on the dialog would miss events sent to its child widgets, so it sits on the
        // application. This object is a child of the dialog and goes with it, which also removes
        // the filter.
        QCoreApplication::instance()->installEventFilter(this);
    }

private:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
            !receiver->isWidgetType() || static_cast<QWidget*>(receiver)->window() != &m_dialog)
            return false;
        PostMessage(m_asked, WM_COMMANDHELP);
        return true;
    }

    QWidget& m_dialog;
    HWND m_asked;
};

void AddHelpKey(QFileDialog& dialog, HWND hidden, const CWnd* parent)
{
    const HWND asked = IsWindow(hidden) ? hidden : parent ? parent->GetSafeHwnd() : kNoWindow;
    if (asked != kNoWindow)
        new CHelpKey(dialog, asked);
}

} // namespace

CFileDialog::CFileDialog(FileDialogOptions options, CWnd* parent)
    : CDialog(options.templateId, parent), m_options(std::move(options))
{
}

int CFileDialog::DoModal()
{
    // The loop below runs only while this is empty, so a second call has to start afresh.
    m_paths.clear();
    if (m_options.templateId != 0 && !CreateExtraControls())
        return IDCANCEL;

    EnsureApplication();
    QFileDialog dialog;
    Configure(dialog, m_options);
    const CExtraControls* const extras = AddExtraControls(dialog, m_hWnd);
    AddHelpKey(dialog, m_hWnd, GetModalParent());

    // A refusal inside the loop empties m_paths, which brings the same dialog up again. Cancel
    // leaves it empty and ends the loop.
    while (m_paths.empty() && RunCommonDialog(dialog, GetModalParent(), m_hWnd)) {
        for (const QString& path : dialog.selectedFiles())
            m_paths.push_back(FromQPath(path));
        // Must precede UpdateData, which reads the hidden controls and not their twins.
        if (extras)
            extras->CopyBack();
        // UpdateData runs only once the path is confirmed, so a refused overwrite does not touch
        // the fields of a derived class.
        if (!ConfirmOverwrite(GetPathName()) || (extras && !UpdateData()))
            m_paths.clear();
    }

    // After Cancel this is the directory last shown, otherwise that of the first path chosen.
    SetCurrentDirectory(m_paths.empty() ? FromQPath(dialog.directory().absolutePath()) : GetDirectoryOf(m_paths[0]));
    // The hidden window has to last until here: the loop reads its controls, and F1 may be posted
    // to it.
    DestroyWindow();
    return m_paths.empty() ? IDCANCEL : IDOK;
}

bool CFileDialog::CreateExtraControls()
{
    const CDialogTemplate* const page = CDialogTemplate::Find(m_options.templateId);
    if (!VT_ASSERT(page))
        return false;
    // The window stays hidden, since CreateDialogWindow takes WS_VISIBLE off. It only holds the
    // controls' values.
    if (!CreateDialogWindow(*this, {0, GetTitle(m_options), page->GetRect().Size(), page->GetControls()}, nullptr))
        return false;
    // Has to run before CExtraControls is built, which copies the texts and check marks as it
    // finds them.
    OnInitDialog();
    return true;
}

bool CFileDialog::ConfirmOverwrite(const std::string& path)
{
    if (!(m_options.flags & OFN_OVERWRITEPROMPT) || !GetFileStatus(path))
        return true;
    // No is the default button, so that a hasty Enter keeps the file.
    return MessageBox(GetModalParent(), Format("%s already exists.\r\nDo you want to replace it?", Utf8ToAnsi(path)),
                      GetTitle(m_options), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}
