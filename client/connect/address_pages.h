#pragma once

#include "client/connect/transport_address.h"
#include "libs/tptmgr/tpt_types.h"
#include "toolkit/poly/poly.h"

class CConnectDef;
class CEdit;
struct DialogControl;

/// Edits where a server is, for one transport: in a connection definition of that type, or in a server's record.
class CAddressPage : public CPolyChild {
public:
    virtual void LoadFromDef(const CConnectDef& def) = 0;
    /// False, after an error box, when what was typed is no address.
    virtual bool SaveToDef(CConnectDef& def) = 0;

    virtual void LoadServer(const ServerAddress& server) = 0;
    virtual void SaveServer(ServerAddress& server) = 0;

    /// Hears of every change to a field, also of those that loading makes.
    void SetEditHandler(std::function<void()> handler) { m_onEdited = std::move(handler); }

protected:
    bool OnCommand(UINT id, int code, HWND control) override;

private:
    std::function<void()> m_onEdited;
};

/// The five pages of one host, which owns them through this. A page's index is its PROTOCOLTYPE.
class CAddressPages {
public:
    static constexpr int kCount = 5;
    /// In dialog units.
    static constexpr CSize kSize{170, 68};

    /// For the host's template: marks where the pages lie.
    static DialogControl Place(int x, int y);
    /// For the host's template: a list of the transports, in the order of the pages.
    static DialogControl TypeList(UINT id, int x, int y, int width);

    /// For the host's MakePage.
    CAddressPage* MakePage(int index, CPolyParent& host);
    /// Null until the host has selected that page.
    CAddressPage* Find(PROTOCOLTYPE type) const;

private:
    std::array<std::unique_ptr<CAddressPage>, kCount> m_pages;
};

/// For an edit's EN_CHANGE: takes out the characters that would end its field in a stored value. True when there were
/// any, and another EN_CHANGE has then come for the rest.
bool RefuseCharacters(CEdit& edit, std::string_view refused);
