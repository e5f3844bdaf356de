#pragma once

#include "client/admin/admin_records.h"
#include "client/admin/check_cell_list_box.h"
#include "client/admin/section_page.h"

/// Has a column for each of the rights of a replica.
using CSubscriptionListBox = CCheckCellListBox;

/// Whether other servers may subscribe to a section, and what becomes of those that have. Disabled until the server has
/// told it both.
class CSectionPublishPage : public CSectionPage {
public:
    explicit CSectionPublishPage(CTopicInfoDlg& dialog);
    ~CSectionPublishPage() override;

    bool Accept() override;
    /// Waits. Nothing is sent unless the page was loaded when it was accepted.
    void Send(ItemId sectionId) const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;
    void Load() override;

private:
    void UpdateButtons();
    void Decide(SubscriptionState state);

    CSubscriptionListBox m_list;
    bool m_loaded = false;
    CPublishSettings m_settings;
    /// In the order of the list, and with the rights that the server has.
    std::vector<CSubscription> m_subscriptions;
    /// Those that Accept has found changed.
    std::vector<CSubscription> m_decisions;
    std::string m_passkey;
};
