#pragma once

#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk_dialog.h"

/// Personal Information: shows a user's record, and lets the logged-in user change their own.
class CUserInfoDlg : public CVoskDialog {
public:
    CUserInfoDlg(CWnd* parent, CVosk& vosk);

    /// Before DoModal. The record must be complete.
    void SetUser(UserRef user);

    /// Fetches the user's full record and runs the dialog. False when the record could not be had. The parent and the
    /// Vosk may be gone afterwards.
    static bool Show(CWnd& parent, CVosk& vosk, UserRef user);
    /// The same for an item's author, who may be null, or an account that is no person.
    static void ShowAuthor(CWnd& parent, CVosk& vosk, UserRef author);

    void OnOK() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;

private:
    void OnPhone();
    void UpdatePhoneButton();
    void OnPassword();

    UserRef m_user;
    std::string m_name;
    UserProfile m_profile;
    bool m_ownRecord = false;
};
