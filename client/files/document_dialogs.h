#pragma once

#include "client/vosk/model/vosk_dialog.h"
#include "platform/dialogs/file_dialog.h"

class CFileDocument;

/// "Add File to Folder".
class CAddFileDlg : public CFileDialog {
public:
    explicit CAddFileDlg(CWnd* parent);

    const std::string& GetDescription() const { return m_description; }
    bool WantsLock() const { return m_lock; }

protected:
    void DoDataExchange(CDataExchange& exchange) override;

private:
    std::string m_description;
    bool m_lock = false;
};

/// "Save As", for a document that the user has not locked.
class CSaveRevisionDlg : public CFileDialog {
public:
    CSaveRevisionDlg(CWnd* parent, const CFileDocument& document);

    bool WantsLock() const { return m_lock; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;

private:
    bool m_lockedByOther;
    bool m_lock = false;
};

/// "Locate Checked Out File".
class CLocateFileDlg : public CFileDialog {
public:
    CLocateFileDlg(CWnd* parent, const CFileDocument& document);

protected:
    void DoDataExchange(CDataExchange& exchange) override;

private:
    std::string m_explanation;
};

/// "Update File". Ends with OK only for a file that can be read.
class CUpdateFileDlg : public CVoskDialog {
public:
    CUpdateFileDlg(CWnd* parent, CVosk& vosk, std::string path);

    const std::string& GetComment() const { return m_comment; }
    const std::string& GetPath() const { return m_path; }
    bool RelinquishesLock() const { return m_relinquish; }

    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange& exchange) override;

private:
    std::string m_comment;
    std::string m_path;
    bool m_relinquish = true;
};

/// "Unlock File".
class CUnlockFileDlg : public CVoskDialog {
public:
    enum class Choice { Leave, Restore, Delete };

    /// `localCopy` is empty when there is none.
    CUnlockFileDlg(CWnd* parent, CVosk& vosk, std::string localCopy);

    Choice GetChoice() const { return static_cast<Choice>(m_choice); }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;

private:
    std::string m_localCopy;
    int m_choice = 0;
};

/// Asks what is to become of a local copy that differs from the server's.
class CReplaceLocalCopyDlg : public CVoskDialog {
public:
    CReplaceLocalCopyDlg(CWnd* parent, CVosk& vosk, const std::string& path);

    bool Overwrites() const { return m_choice == 1; }

protected:
    void DoDataExchange(CDataExchange& exchange) override;

private:
    std::string m_explanation;
    int m_choice = 0;
};

/// "Launch".
class CLaunchDlg : public CVoskDialog {
public:
    CLaunchDlg(CWnd* parent, CVosk& vosk, const CFileDocument& document, std::string path);

    const std::string& GetPath() const { return m_path; }
    bool WantsLock() const { return m_lock; }

    void OnOK() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;

private:
    std::string m_path;
    /// Empty unless the document is locked already.
    std::string m_lockNote;
    bool m_lock;
};

/// "Launch End": the program has changed the locked document.
class CLaunchEndDlg : public CVoskDialog {
public:
    CLaunchEndDlg(CWnd* parent, CVosk& vosk, std::string_view name);

    const std::string& GetComment() const { return m_comment; }
    bool Updates() const { return m_choice == 0; }

protected:
    void DoDataExchange(CDataExchange& exchange) override;

private:
    std::string m_explanation;
    std::string m_comment;
    int m_choice = 0;
};

/// For a Save As dialog that proposes the 8.3 form of the name.
FileDialogOptions GetSaveAsOptions(std::string_view fileName);
