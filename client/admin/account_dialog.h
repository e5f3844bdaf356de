#pragma once

#include "client/dialogs/user_list.h"
#include "client/vosk/model/user.h"

/// What Manage Users and Manage Groups share: the user directory, and commands that wait for the server one at a time.
class CAccountDialog : public CUserListDialog {
public:
    static constexpr UINT kGroupsId = 2095;
    static constexpr UINT kCloseId = 2115;

    /// Closes as the Close button does, as there is nothing to take back.
    void OnCancel() override;

protected:
    CAccountDialog(UINT templateId, CWnd* parent, CVosk& vosk);

    /// Runs `action` unless another one is under way, and brings the buttons up to date.
    void RunAction(const std::function<void()>& action);
    bool IsBusy() const { return m_busy; }
    /// To be asked after anything that waits or shows a box.
    bool IsOpen() const { return GetVosk() && !HasEnded(); }

    /// Whether a name has been typed to which the directory is not narrowed yet.
    bool IsStillFinding() const { return m_userList.IsLoading() && !GetDlgItemText(IDC_USER_NAME_FILTER).empty(); }
    /// A new record with the id and the name of the directory's selected user, or null.
    UserRef CopySelectedUser() const;
    /// The whole record as it is now; null on failure.
    std::shared_ptr<CGroup> FetchGroup(ItemId id);
    /// Waits for the server's word. A refusal has been reported.
    bool Store(CItem& item);
    /// Creates a user or a group and gives its id; `kNoItemId` on failure.
    ItemId Add(std::unique_ptr<CItem> item);

    /// Saves what has to be saved, and ends the dialog unless that is called off or fails.
    virtual void Finish() = 0;
    virtual void UpdateButtons() = 0;

private:
    bool m_busy = false;
};

/// The id that the selected row stands for, or `kNoItemId`.
ItemId GetSelectedId(const CListBox& list);
/// The row that stands for the id, or LB_ERR.
int FindRowOf(const CListBox& list, ItemId id);

/// Whether it begins with a letter of the English alphabet, by which the server files names.
bool StartsWithLetter(std::string_view name);
