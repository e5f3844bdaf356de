#pragma once

#include "client/vosk/model/vosk_dialog.h"

/// Changes the password of the logged-in user.
class CChangePasswordDlg : public CVoskDialog {
public:
    CChangePasswordDlg(CWnd* parent, CVosk& vosk);
    ~CChangePasswordDlg() override;

    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange& exchange) override;

private:
    /// The id of the string that says what is wrong, or 0.
    int FindFault() const;

    std::string m_current;
    std::string m_new;
    std::string m_verification;
    bool m_waiting = false;
};
