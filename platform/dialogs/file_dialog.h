#pragma once

#include "platform/dialogs/dialog.h"

inline constexpr uint32_t OFN_OVERWRITEPROMPT = 0x0002;
inline constexpr uint32_t OFN_ALLOWMULTISELECT = 0x0200;

struct FileDialogOptions {
    /// Otherwise it opens files, which must exist.
    bool save = false;
    uint32_t flags = 0;
    /// Empty: "Open" or "Save As".
    std::string title;
    /// Pairs of description and patterns, such as "Text Files (*.txt)|*.txt|All Files (*.*)|*.*". Empty: all files.
    std::string filter;
    /// The name or path proposed, in native bytes.
    std::string fileName;
    /// Added, in lower case, to a name typed without one.
    std::string defaultExtension;
    /// A page template of statics, one-line edits and check boxes to show below the files, or 0. A derived class fills
    /// and reads them in OnInitDialog and DoDataExchange, as in any dialog, but gets no notifications from them.
    UINT templateId = 0;
};

/// The Open or Save As dialog. It starts in the current directory, and leaves that where the user went.
class CFileDialog : public CDialog {
public:
    explicit CFileDialog(FileDialogOptions options, CWnd* parent = nullptr);

    /// IDOK or IDCANCEL.
    int DoModal() override;

    /// Full paths in native bytes; none after Cancel.
    const std::vector<std::string>& GetPathNames() const { return m_paths; }
    std::string GetPathName() const { return m_paths.empty() ? std::string() : m_paths.front(); }

private:
    bool CreateExtraControls();
    bool ConfirmOverwrite(const std::string& path);

    FileDialogOptions m_options;
    std::vector<std::string> m_paths;
};
