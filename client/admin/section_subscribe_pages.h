#pragma once

#include "client/admin/admin_records.h"
#include "client/admin/section_page.h"

/// Makes a new section the replica of one that a replication server offers.
class CSubscribeToPage : public CSectionPage {
public:
    explicit CSubscribeToPage(CTopicInfoDlg& dialog);
    ~CSubscribeToPage() override;

    /// Waits. Nothing is sent unless a section was chosen.
    void Send(ItemId sectionId, std::string sectionName) const;

protected:
    void DoDataExchange(CDataExchange& exchange) override;
    void Load() override;

private:
    void LoadSections();
    void OnSectionSelected();

    std::vector<CServerInfo> m_servers;
    /// Of the chosen server, in the order of the list.
    std::vector<CRemoteSection> m_sections;
    /// Tells a list that comes late from the one that was asked for last.
    int m_loadCount = 0;
    SubscribeRequest m_request;
    std::string m_passkey;
};

/// Shows where an existing section comes from.
class CSubscriptionFromPage : public CSectionPage {
public:
    explicit CSubscriptionFromPage(CTopicInfoDlg& dialog);

protected:
    void Load() override;

private:
    CSubscriptionInfo m_source;
    std::optional<std::vector<CSubscription>> m_subscriptions;
};
