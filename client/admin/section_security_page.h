#pragma once

#include "client/admin/admin_records.h"
#include "client/admin/check_cell_list_box.h"
#include "client/admin/section_page.h"

/// The users and groups of a section, with a column for each right. The stronger rights bring the weaker ones.
class CRightsListBox : public CCheckCellListBox {
protected:
    Cells Complete(Cells cells) const override;
};

/// Who may do what in a section. For one that exists, it is disabled until the server has told it.
class CSectionSecurityPage : public CSectionPage {
public:
    explicit CSectionSecurityPage(CTopicInfoDlg& dialog);

    /// Makes the user the only one with rights of their own, as a new section starts.
    void StartWithCreator(const CUser& creator);

    bool Accept() override;
    /// Nothing is sent for a section whose rights never came.
    void Send(ItemId sectionId) const;

protected:
    bool OnInitDialog() override;
    void Load() override;

private:
    void OnReceived(SectionSecurity security);
    void ShowSecurity();
    void ShowEntries();
    void ReadEntryRights();
    void UpdateButtons();
    UserRef GetSelectedUser() const;

    void OnAdd();
    void OnRemove();
    void OnInfo();

    CRightsListBox m_list;
    /// The entries are in the order of the list.
    std::optional<SectionSecurity> m_security;
    /// What Accept has made of the controls.
    std::optional<SectionSecurity> m_accepted;
};
