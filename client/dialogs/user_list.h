#pragma once

#include "client/dialogs/user_slots.h"
#include "client/vosk/model/vosk_dialog.h"
#include "client/vosk/protocol/directory_jobs.h"
#include "platform/dialogs/dialog_template.h"

class CBmpListItems;
struct VListRequest;

inline constexpr UINT IDC_USER_NAME_FILTER = 2040;
inline constexpr UINT IDC_USER_GROUPS = 2041;
inline constexpr UINT IDC_USER_LIST = 2042;

/// The picture before a user's name in a list.
inline constexpr uint16_t IDB_USER_ROW = 1027;

// For a dialog's template. The name filter is an ordinary edit.
DialogControl UserListControl(int x, int y, int width, int height);
DialogControl UserGroupsControl(int x, int y, int width);

/// The server's user directory behind a dialog's virtual list box, loaded only as far as it is looked at. A member of
/// that dialog, which offers it every message through Route. It may be destroyed during its own waits.
class CUserList : public CWeakTarget {
public:
    CUserList();
    ~CUserList();

    /// Before the dialog's window is made.
    void Attach(CDialog& dialog, CVosk& vosk, bool withGroups);
    /// Cancels what is being loaded. Happens by itself when the dialog's window is destroyed.
    void Detach();

    /// The message's result, or nothing when the dialog is still to handle it. EN_CHANGE of the name filter and
    /// CBN_SELCHANGE of the groups go on to the dialog once they have been applied.
    std::optional<LRESULT> Route(UINT message, WPARAM wParam, LPARAM lParam);

    bool IsLoading() const { return m_job || m_waitNesting > 0; }
    /// Cancels the load. No other starts until the rows are reset.
    void StopLoading();

    /// Null without a selection. Only the id, the time and the name are known until the user is fetched.
    UserRef GetSelected() const;
    /// Null before the groups have come.
    std::shared_ptr<CGroup> GetSelectedGroup() const;
    /// False when there is no row. May wait.
    bool SelectFirst();
    /// Selects the row of that user, or none when the rows do not hold it. May wait.
    bool Select(const CUser& user);
    /// Has the users whose names begin like this one's fetched again. May wait.
    void ResetSlotOf(const CUser& user);

private:
    class CLoadJob;

    /// A row, or why there is none.
    struct Found;
    enum class FilterMode { WholeDirectory, OneLetter, TwoLetters };

    CVosk* GetOpenVosk() const;
    LRESULT SendToList(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    void BindControls();
    std::optional<LRESULT> RouteCommand(UINT id, int code);
    void OnNameChanged();
    void OnGroupChanged();
    void ResetRows();
    void RepeatPendingChanges();

    void Answer(UINT question, VListRequest& request);
    Found Search(int slot, int index, SlotDirection direction, int rowsWanted, bool wait);
    Found FindNearest(int slot, int index, int rowsWanted);
    Found FindPercent(int percent, int rowsWanted);
    void OnGetRange(VListRequest& request);
    std::vector<int> GetMatchingRows(int slot) const;

    bool LoadSlot(int slot, SlotDirection direction, int rowsWanted, bool wait);
    bool LoadGroups();
    bool WaitForJob();

    CDialog* m_dialog = nullptr;
    WeakRef<CVosk> m_vosk;
    std::unique_ptr<CBmpListItems> m_rowPainter;
    std::unique_ptr<CBmpListItems> m_groupPainter;

    CUserSlots m_slots;
    std::string m_filter;
    FilterMode m_filterMode = FilterMode::WholeDirectory;
    int m_firstSlot = 0;
    int m_lastSlot = CUserSlots::kCount - 1;

    GroupList m_groups;
    ItemId m_groupId = kEveryoneGroupId;
    bool m_groupsPending = false;

    WeakRef<CJob> m_job;
    int m_waitNesting = 0;
    bool m_stopRequested = false;
    bool m_nameChangePending = false;
    bool m_resetPending = false;
};

/// A modal dialog around a user list.
class CUserListDialog : public CVoskDialog {
public:
    CUserListDialog(UINT templateId, CWnd* parent, CVosk& vosk, bool withGroups = true);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CUserList m_userList;
};
