#pragma once

#include "client/connect/address_pages.h"
#include "client/connect/connect_def_list.h"

/// Edits a copy of the connection definitions, which OK writes to the profile.
class CServerConnectionsDlg : public CPolyParent {
public:
    static constexpr UINT kListId = 101;
    static constexpr UINT kNameId = 185;
    static constexpr UINT kTypeId = 2028;

    /// Modal. `index` is the definition to show first.
    static void Run(CWnd* parent, int index);

    explicit CServerConnectionsDlg(int index);

    void OnOK() override;

private:
    static constexpr int kNone = -1;

    bool OnInitDialog() override;
    CPolyChild* MakePage(int index) override { return m_pages.MakePage(index, *this); }

    void OnOpened();
    void OnNew();
    void OnDelete();
    void OnNameChanged();
    void OnTypeChosen();
    void OnSelectionChanged();

    CListBox& GetList() const { return GetControl<CListBox>(kListId); }
    /// A new definition has no list entry until it has a name.
    bool IsNewPending() const { return m_current >= GetList().GetCount(); }
    void MakeCurrent(int index);
    void ShowAddress();
    void UpdateButtons();
    bool StoreCurrent();

    CAddressPages m_pages;
    CConnectDefList m_defs;
    int m_initialIndex;
    int m_current = kNone;
};
