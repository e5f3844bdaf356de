/*
 * Provides the page on which the writer of a new posting picks who is told of it. The user list
 * sees window messages first and the picker sees commands first; what they leave goes to
 * CPolyChild. The picker collects the choice in m_recipients, which the compose dialog reads
 * through the accessors. CParticipantsPage is the same page with another label and purpose.
 */
#include "client/dialogs/recipients_page.h"

#include "client/dialogs/compose_layout.h"
#include "platform/core/string_table.h"

namespace {

constexpr int kParticipantsLabel = 115;

const CStringTable kStrings{{kParticipantsLabel, "Par&ticipants:"}};

constexpr UINT IDC_RECIPIENTS_LABEL = 2128;

// clang-format off
const CDialogTemplate kRecipientsPage{IDD_RECIPIENTS_PAGE, kComposePageAt, kComposePageSize, {
    FieldLabel("&Users:", 7, 5, 24), EditText(IDC_USER_NAME_FILTER, 33, 5, 76), UserGroupsControl(112, 5, 76),
    UserListControl(7, 21, 181, 58),
    PushButton(IDC_ADD_PERSON, "&Add >>", 192, 21), PushButton(IDC_REMOVE_PERSON, "&Remove", 192, 39),
    PushButton(IDC_PERSON_INFO, "&Info...", 192, 57),
    FieldLabel("Send &FYI to:", 246, 5, 89).Id(IDC_RECIPIENTS_LABEL), ChosenListControl(IDC_RECIPIENTS, 246, 21, 89, 58),
}};
// clang-format on

} // namespace

CRecipientsPage::CRecipientsPage(CVosk& vosk, CPeoplePicker::Purpose purpose)
    : m_picker(*this, vosk, m_userList, m_recipients, IDC_RECIPIENTS, purpose)
{
    m_userList.Attach(*this, vosk, true);
}

bool CRecipientsPage::OnInitDialog()
{
    // Must run before the count is taken. If the picker puts the writer in, m_initialCount is 1,
    // and HasAddedPeople turns true with the second person.
    m_picker.OnInitDialog();
    // A private discussion starts with the user who writes it.
    m_initialCount = m_recipients.size();
    return CPolyChild::OnInitDialog();
}

LRESULT CRecipientsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // An empty result means that the list has no use for the message. A result of 0 is still an
    // answer and ends the handling here.
    const std::optional<LRESULT> result = m_userList.Route(message, wParam, lParam);
    return result ? *result : CPolyChild::WindowProc(message, wParam, lParam);
}

bool CRecipientsPage::OnCommand(UINT id, int code, HWND control)
{
    return m_picker.OnCommand(id, code) || CPolyChild::OnCommand(id, code, control);
}

bool CParticipantsPage::OnInitDialog()
{
    // The template says "Send FYI to:", which does not fit a private discussion.
    SetDlgItemText(IDC_RECIPIENTS_LABEL, LoadString(kParticipantsLabel));
    return CRecipientsPage::OnInitDialog();
}
