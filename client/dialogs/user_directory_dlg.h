#pragma once

#include "client/dialogs/user_list.h"

/// User Directory: looks users up and shows their Personal Information.
class CUserDirectoryDlg : public CUserListDialog {
public:
    CUserDirectoryDlg(CWnd* parent, CVosk& vosk);

private:
    void UpdateInfoButton();
    void OnInfo();
};
