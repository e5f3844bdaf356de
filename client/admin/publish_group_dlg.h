#pragma once

#include "client/admin/admin_requests.h"
#include "client/vosk/model/vosk_dialog.h"
#include "client/vosk/protocol/directory_jobs.h"

/// Makes groups available to other servers. Every change is sent at once, so Cancel takes nothing back.
class CPublishGroupDlg : public CVoskDialog {
public:
    /// Fetches the servers, and opens the dialog if they come. It offers "Everyone" before `groups`, and starts with
    /// that when `selected` is not among them.
    static void Run(CDialog& parent, CVosk& vosk, GroupList groups, ItemId selected);

private:
    CPublishGroupDlg(CWnd* parent, CVosk& vosk, GroupList groups, ItemId selected, std::vector<CServerInfo> servers);

    bool OnInitDialog() override;

    void OnGroupChanged();
    void OnAdd();
    void OnRemove();
    void UpdateButtons();
    bool IsStillShown(int choice) const;

    const GroupList m_groups;
    const std::vector<CServerInfo> m_servers;
    ItemId m_groupId;
    /// Counts the changes of group: another may be chosen while a request is out.
    int m_choiceCount = 0;
};
