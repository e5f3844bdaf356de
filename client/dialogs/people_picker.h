#pragma once

#include "client/dialogs/user_list.h"
#include "toolkit/misc/bmp_list_box.h"

inline constexpr UINT IDC_REMOVE_PERSON = 108;
inline constexpr UINT IDC_PERSON_INFO = 2052;
inline constexpr UINT IDC_RECIPIENTS = 2077;
inline constexpr UINT IDC_ADD_PERSON = 2127;

/// For a dialog's template: the sorted list of those chosen.
DialogControl ChosenListControl(UINT id, int x, int y, int width, int height);

/// Runs the Add, Remove and Info buttons between a user list and a list of the chosen users and groups. A member of
/// their dialog, which offers it its commands. It may be destroyed during its own waits.
class CPeoplePicker : public CWeakTarget {
public:
    enum class Purpose {
        Recipients,
        /// As Recipients, but the logged-in user is always among them.
        Participants,
        /// Passes over a name that is added twice, and explains why Everyone cannot be.
        Selection,
    };

    /// `chosen` is kept in the order of the list box.
    CPeoplePicker(CDialog& dialog, CVosk& vosk, CUserList& directory, RecipientList& chosen, UINT listId,
                  Purpose purpose);

    void OnInitDialog();
    /// True when the command needs no more handling.
    bool OnCommand(UINT id, int code);
    /// Adds the first user who matches the name field. False when that field is empty.
    bool CommitTypedName();

private:
    CVosk* GetOpenVosk() const;
    bool RefuseIfChosen(ItemId id);
    void Insert(std::shared_ptr<CItem> person);
    UserRef GetInfoUser() const;
    void UpdateInfoButton();

    void AddUser();
    void AddGroup();
    void OnRemove();
    void OnInfo();

    CDialog& m_dialog;
    WeakRef<CVosk> m_vosk;
    CUserList& m_directory;
    RecipientList& m_chosen;
    CBmpListBox m_list{IDB_USER_ROW};
    UINT m_listId;
    Purpose m_purpose;
    bool m_groupMode = false;
    bool m_infoFromChosen = false;
};
