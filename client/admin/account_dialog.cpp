#include "client/admin/account_dialog.h"

#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"

CAccountDialog::CAccountDialog(UINT templateId, CWnd* parent, CVosk& vosk)
    : CUserListDialog(templateId, parent, vosk, false)
{
}

void CAccountDialog::OnCancel()
{
    if (m_busy)
        EndDialog(IDCANCEL);
    else
        RunAction([this] { Finish(); });
}

void CAccountDialog::RunAction(const std::function<void()>& action)
{
    if (m_busy || !IsOpen())
        return;
    m_busy = true;
    action();
    m_busy = false;
    if (IsOpen())
        UpdateButtons();
}

UserRef CAccountDialog::CopySelectedUser() const
{
    const UserRef selected = m_userList.GetSelected();
    return selected ? std::make_shared<CUser>(*selected) : nullptr;
}

std::shared_ptr<CGroup> CAccountDialog::FetchGroup(ItemId id)
{
    const auto group = std::make_shared<CGroup>(id, "");
    return IsOpen() && GetVosk()->FetchItem(*group, kFetchEverything) && IsOpen() ? group : nullptr;
}

bool CAccountDialog::Store(CItem& item)
{
    if (!IsOpen())
        return false;
    CVosk& vosk = *GetVosk();
    const CModalWait wait(vosk);
    const StatusSlot status;
    vosk.WaitForJobResult(vosk.GetConnection().StoreItem(item, status), status);
    return status.Get() == 0 && IsOpen();
}

ItemId CAccountDialog::Add(std::unique_ptr<CItem> item)
{
    const bool added = IsOpen() && GetVosk()->AddItem(nullptr, std::move(item), {}, {}, WaitMode::Wait);
    return added && IsOpen() ? GetLastAddedItemId() : kNoItemId;
}

ItemId GetSelectedId(const CListBox& list)
{
    const auto id = static_cast<ItemId>(list.GetItemData(list.GetCurSel()));
    return id == 0 ? kNoItemId : id;
}

int FindRowOf(const CListBox& list, ItemId id)
{
    for (int row = 0; row < list.GetCount(); ++row) {
        if (list.GetItemData(row) == id)
            return row;
    }
    return LB_ERR;
}

bool StartsWithLetter(std::string_view name)
{
    return !name.empty() && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}
