#pragma once

#include "platform/dialogs/dialog.h"

/// The name of the registered message that a CFindDialog sends to its owner. lParam: const FindRequest*
inline constexpr std::string_view kFindMessageName = "commdlg_FindReplace";

struct FindRequest {
    /// The dialog is closing, and nothing is to be searched.
    bool terminating = false;
    std::string text;
    bool matchCase = false;
    bool searchDown = true;
};

/// The modeless Find dialog. It belongs to its window.
class CFindDialog : public CDialog {
public:
    enum ControlId : UINT { kText = 1152, kMatchCase = 1041, kUp = 1056, kDown = 1057 };

    /// Null when it cannot be created.
    static WeakRef<CFindDialog> Open(CWnd& owner, std::string_view text);

    CFindDialog(HWND owner, std::string_view text);

    void OnOK() override;
    void OnCancel() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;

private:
    void UpdateFindButton();
    void TellOwner(FindRequest request) const;

    HWND m_owner;
    FindRequest m_request;
};
