#pragma once

#include "platform/controls/control.h"
#include "platform/dialogs/data_exchange.h"
#include "platform/dialogs/dialog_ids.h"
#include "platform/dialogs/dialog_manager.h"

/// A window made from a template: modal, modeless, or a page inside another window.
///
/// A handler that waits must allow for the dialog having been ended, or its window destroyed, meanwhile. The object
/// of a modal dialog outlives its handlers as long as it belongs to the caller of DoModal.
class CDialog : public CWnd {
public:
    /// For Create.
    CDialog();
    /// For DoModal. Without a parent, the window that the user is working in becomes the owner.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    /// Disables the owner, runs the dialog and returns what EndDialog was given. IDCANCEL when the window is destroyed
    /// from outside or the program quits; -1 when it cannot be created.
    virtual int DoModal();
    /// A modeless dialog or a page. End it with DestroyWindow.
    bool Create(UINT templateId, CWnd* parent = nullptr);
    /// Hides the dialog and gives its owner back at once, also from inside a nested wait; the controls last until
    /// DoModal returns. The first result stands.
    void EndDialog(int result);
    /// Whether EndDialog has ended its modal run, or it has no window.
    bool HasEnded() const;

    /// Runs DoDataExchange; false when a value was refused. The dialog ignores its controls' notifications meanwhile.
    bool UpdateData(bool save = true);

    /// The help context of F1 and the Help button: the template's id unless set.
    UINT GetHelpID() const { return m_helpId ? m_helpId : m_templateId; }
    void SetHelpID(UINT context) { m_helpId = context; }
    UINT GetTemplateID() const { return m_templateId; }

    /// `GetControl<CEdit>(IDC_NAME).LimitText(32)`; never null.
    template <class Control = CWnd>
    Control& GetControl(UINT id) const
    {
        return ::GetControl<Control>(*this, id);
    }

    bool IsDlgButtonChecked(UINT id) const;
    void CheckDlgButton(UINT id, bool checked);
    CWnd* GetNextDlgTabItem(const CWnd* control, bool previous = false) const;
    /// Makes that push button the default one.
    void SetDefID(UINT id);
    bool IsDialogMessage(MSG& message) { return ::IsDialogMessage(*this, message); }

    bool PreTranslateMessage(MSG& message) override;

    /// Reads the controls and, unless a value is refused, ends the dialog with IDOK.
    virtual void OnOK();
    /// Ends the dialog with IDCANCEL. Esc and the close button come here too.
    virtual void OnCancel();

protected:
    /// Fills the controls through UpdateData. True gives the focus to the first tab stop; false says that the handler
    /// has placed it, and in a page that it stays where it is.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange& /*exchange*/) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(UINT id, int code, HWND control) override;
    /// Opens the help at `context`, or at GetHelpID when that is 0.
    bool OnCommandHelp(UINT context) override;

    /// For a dialog whose layout is computed.
    int RunModal(const CDialogTemplate& layout);
    CWnd* GetModalParent() const { return FromHandle(m_parent); }

private:
    struct ModalRun;

    void ShowInitially(bool focusFirstControl, bool show);

    UINT m_templateId = 0;
    UINT m_helpId = 0;
    HWND m_parent = kNoWindow;
    bool m_exchanging = false;
    std::shared_ptr<ModalRun> m_run;
};

/// The procedure of a dialog whose behaviour a library supplies: it sees each message before the dialog does, and a
/// non-zero answer says that it has handled it and is the result. WM_INITDIALOG carries the caller's parameter, and
/// its answer says whether the first control is to take the focus.
using DLGPROC = LRESULT (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

/// Runs the dialog of that template modally around `procedure`. OK and Cancel do only what the procedure does with
/// them, and it ends the dialog with EndDialog. -1 when the dialog cannot be created.
int DialogBoxParam(UINT templateId, CWnd* parent, DLGPROC procedure, LPARAM parameter);
/// False when it is no dialog.
bool EndDialog(HWND dialog, int result);
