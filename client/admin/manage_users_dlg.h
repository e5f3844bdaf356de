#pragma once

#include "client/admin/account_dialog.h"

/// The administrator's dialog for creating, changing and deleting users, and for joining them to groups.
class CManageUsersDlg : public CAccountDialog {
public:
    CManageUsersDlg(CWnd* parent, CVosk& vosk);

private:
    bool OnInitDialog() override;
    void Finish() override;
    void UpdateButtons() override;

    void OnFieldChanged();
    void OnGroupSelected();
    void OnClose();

    void SelectUser();
    void LoadGroupsOfUser();
    void NewUser();
    void DeleteUser();
    void Join();
    void Resign();

    /// These four give false when the fields still hold something unsaved that the user wants kept. Join and Resign
    /// store their change at once, and leave nothing to save.
    bool OfferToSave();
    bool SaveNewUser();
    bool UpdateUser();
    bool RefuseName(int messageId);

    /// Null empties the fields.
    void ShowUser(UserRef user);
    /// Writes the fields, but for the password, into a record that holds what they were filled from.
    void TakeFields(CUser& user) const;
    void TakePassword(CUser& user) const;
    void DeselectUser();
    void MarkSaved(UserRef user);
    bool IsOwnUser() const;
    std::string GetFindText() const;

    /// The shown user as the server has it; null while there is none, or only one that is being entered.
    UserRef m_user;
    bool m_isNewUser = false;
    bool m_edited = false;
    bool m_fillingFields = false;
    std::string m_searchedText;
};
