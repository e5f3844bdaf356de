#pragma once

#include "client/dialogs/people_picker.h"
#include "client/vosk/model/held_item.h"

inline constexpr UINT IDD_ADD_PARTICIPANTS = 1105;
inline constexpr UINT IDD_FYI = 10005;

/// Sends an FYI about an item that has been posted. In a private discussion that adds participants.
class CRecipientsDlg : public CUserListDialog {
public:
    CRecipientsDlg(UINT templateId, CWnd* parent, CVosk& vosk, CItem& item);

    void OnOK() override;
    void OnCancel() override;

protected:
    /// Whether the dialog keeps its full height also for an item that is not private.
    virtual bool KeepsParticipantsNote() const { return false; }

    bool OnInitDialog() override;
    bool OnCommand(UINT id, int code, HWND control) override;

private:
    void HideParticipantsNote();

    /// Held, so that the cache does not drop it while the dialog is open. The server may remove it all the same.
    CHeldItem m_heldItem;
    WeakRef<CItem> m_item;
    RecipientList m_recipients;
    CPeoplePicker m_picker;
};

/// Route Item. The server knows no routing, so whatever is chosen the item goes out as an FYI.
class CRouteItemDlg : public CRecipientsDlg {
public:
    CRouteItemDlg(CWnd* parent, CVosk& vosk, CItem& item);

protected:
    bool KeepsParticipantsNote() const override { return true; }
    void DoDataExchange(CDataExchange& exchange) override;

private:
    int m_method = 0;
    int m_request = 0;
    bool m_notify = true;
};
