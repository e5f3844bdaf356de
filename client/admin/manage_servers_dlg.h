#pragma once

#include "client/admin/admin_requests.h"
#include "client/connect/address_pages.h"
#include "client/vosk/model/vosk_listener.h"
#include "toolkit/misc/etched_label.h"
#include "toolkit/misc/time_bar.h"

/// Lists, creates, changes and deletes the server's definitions of the servers with which it replicates. Lives on the
/// stack of Run, so a wait can take its window and its Vosk but not the object.
class CManageServersDlg : public CPolyParent, private CVoskListener {
public:
    static constexpr UINT kNameId = 2003;
    static constexpr UINT kListId = 1001;
    static constexpr UINT kTypeId = 2028;
    static constexpr UINT kPasskeyId = 1014;
    /// High, medium and low priority.
    static constexpr UINT kTimeBarIds[] = {2070, 2071, 2072};

    /// Returns when the dialog has ended.
    static void Run(CWnd* parent, CVosk& vosk);

    CPoly* GetPartner() const override;
    void SetOKDefault(bool isDefault) override;
    /// The Close button.
    void OnOK() override;
    /// Escape and the close box ask as Close does, unless the Vosk is closing.
    void OnCancel() override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, int code, HWND control) override;
    void OnTimer(UINT id) override;
    CPolyChild* MakePage(int index) override;

private:
    static constexpr int kNone = -1;

    /// The controls of one priority.
    struct ScheduleRow {
        static constexpr COLORREF kSetColor = RGB(0, 0, 255);
        static constexpr int kMargin = 2;

        CEtchedLabel heading;
        CTimeBar bar{true, 0, kSetColor, kMargin};
    };

    explicit CManageServersDlg(CVosk& vosk);

    void OnVoskClosing(CloseReason reason) override;

    // Whatever talks to the server runs inside RunExclusive, and asks IsOpen after each wait.
    void RunExclusive(void (CManageServersDlg::*action)());
    bool IsOpen() const { return m_hWnd != kNoWindow && GetListenedVosk(); }

    void OnSelectionChanged();
    void OnNameChanged();
    void OnTypeChanged();
    void OnEdited();
    void OnNew();
    void OnSaveNew();
    void OnUpdate();
    void OnDelete();
    void OnCloseButton();

    /// Null without a selection, and when its details did not load.
    CServerInfo* GetShownServer() const;
    CAddressPage* FindPage(ServerType type) const;
    std::string GetTypedName() const;
    CListBox& GetList() const { return GetControl<CListBox>(kListId); }

    void Select(int index);
    void ShowFields();
    void ShowAddress(const CServerInfo& server);
    void ShowName(int index);
    void UpdateControls();
    void TakeFields(CServerInfo& server);

    void AppendNewDefinition();
    void RemoveSelected();
    /// These three are true when the server has the definition as it is shown.
    bool SaveNew();
    bool StoreSelected();
    bool SaveOrStore() { return m_newPending ? SaveNew() : StoreSelected(); }

    /// In the order of the list. The time bars edit the selected one in place.
    std::vector<std::unique_ptr<CServerInfo>> m_servers;
    CAddressPages m_pages;
    std::array<ScheduleRow, std::size(kTimeBarIds)> m_schedules;

    int m_selected = kNone;
    /// The type of the page that shows, which is also that of the next new definition.
    ServerType m_shownType = ServerType::Spx;
    /// The selected definition is not on the server yet.
    bool m_newPending = false;
    bool m_edited = false;
    /// The server has taken the selected definition, and nothing was changed since.
    bool m_justStored = false;
    bool m_busy = false;
    bool m_filling = false;
};
