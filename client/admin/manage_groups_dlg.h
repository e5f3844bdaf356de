#pragma once

#include "client/admin/account_dialog.h"
#include "client/vosk/protocol/directory_jobs.h"

/// The administrator's dialog for groups and their members. Each row of its two lists carries its item's id.
class CManageGroupsDlg : public CAccountDialog {
public:
    /// Fetches the groups, and opens the dialog if they come.
    static void Run(CWnd* parent, CVosk& vosk);

private:
    CManageGroupsDlg(CWnd* parent, CVosk& vosk, GroupList groups);

    bool OnInitDialog() override;
    void Finish() override;
    void UpdateButtons() override;

    void OnGroupSelected();
    void OnClose();

    /// Stores the current group if it is edited, and shows that one. `kNoItemId` shows none.
    void SelectGroup(ItemId id);
    void SelectFirstGroup();
    bool LoadMembers(const CGroup& group);
    /// Stores the current group with the listed members.
    bool StoreGroup();

    void AddMember();
    void RemoveMember();
    void ShowUserInfo();
    void NewGroup();
    void RenameGroup();
    void DeleteGroup();
    void PublishGroup();

    CListBox& Groups() const;
    CListBox& Members() const;

    /// Until they are listed.
    GroupList m_initialGroups;
    ItemId m_currentId = kNoItemId;
    /// Null unless the current group has come with all its members, so that a part of it is never stored.
    std::shared_ptr<CGroup> m_group;
    bool m_edited = false;
};
