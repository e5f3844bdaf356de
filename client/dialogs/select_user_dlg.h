#pragma once

#include "client/dialogs/people_picker.h"

/// Select User: changes the caller's list of users and groups as the user works, whatever the dialog ends with.
class CSelectUserDlg : public CUserListDialog {
public:
    CSelectUserDlg(CWnd* parent, CVosk& vosk, RecipientList& chosen);

    void OnOK() override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, int code, HWND control) override;

private:
    CPeoplePicker m_picker;
};
