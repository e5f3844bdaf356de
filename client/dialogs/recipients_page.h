#pragma once

#include "client/dialogs/people_picker.h"
#include "toolkit/poly/poly.h"

inline constexpr UINT IDD_RECIPIENTS_PAGE = 1011;

/// The compose dialog's FYI page. It can be deleted during any of its waits, and outlives its Vosk for a moment.
class CRecipientsPage : public CPolyChild {
public:
    explicit CRecipientsPage(CVosk& vosk) : CRecipientsPage(vosk, CPeoplePicker::Purpose::Recipients) {}

    /// A copy, as the draft stays whole until the server has accepted it.
    RecipientList GetRecipients() const { return m_recipients; }
    /// True when a name was typed, whether or not somebody was found and added for it.
    bool CommitTypedName() { return m_picker.CommitTypedName(); }
    bool IsLoading() const { return m_userList.IsLoading(); }
    /// Whether the user has chosen anyone beyond those that the page starts with.
    bool HasAddedPeople() const { return m_recipients.size() > m_initialCount; }
    void StopLoading() { m_userList.StopLoading(); }

protected:
    CRecipientsPage(CVosk& vosk, CPeoplePicker::Purpose purpose);

    bool OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(UINT id, int code, HWND control) override;

private:
    CUserList m_userList;
    RecipientList m_recipients;
    size_t m_initialCount = 0;
    CPeoplePicker m_picker;
};

/// Takes the FYI page's place for a private discussion.
class CParticipantsPage : public CRecipientsPage {
public:
    explicit CParticipantsPage(CVosk& vosk) : CRecipientsPage(vosk, CPeoplePicker::Purpose::Participants) {}

protected:
    bool OnInitDialog() override;
};
