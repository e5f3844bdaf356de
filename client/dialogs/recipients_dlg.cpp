/*
 * Lets the user pick people and sends them an FYI about an existing item, in three forms: FYI, Add
 * Participants and Route Item. The people picker fills m_recipients from the user list and gets
 * the commands first; what it does not take goes to the base class. OnOK checks the input, takes
 * the comment and hands everything to the Vosk. CRouteItemDlg adds the method and request buttons,
 * but inherits the sending unchanged.
 */
#include "client/dialogs/recipients_dlg.h"

#include "client/base/message_text.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/vosk.h"
#include "platform/core/string_table.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr int kNoRecipients = 148;

const CStringTable kStrings{{kNoRecipients, "Please select one or more users to FYI."}};

// Counted in bytes of the title, as substr does.
constexpr size_t kMaxTitleAsComment = 80;
/// In dialog units.
constexpr int kNoteHeight = 13;

constexpr uint16_t IDI_ROUTE_SERIAL = 1062;
constexpr uint16_t IDI_ROUTE_BROADCAST = 1063;

constexpr UINT IDD_ROUTE_ITEM = 10014;
constexpr UINT IDC_SERIAL = 113;
constexpr UINT IDC_BROADCAST = 114;
constexpr UINT IDC_REQUEST_APPROVAL = 2021;
constexpr UINT IDC_REQUEST_EDIT = 2022;
constexpr UINT IDC_REQUEST_COMMENT = 2023;
constexpr UINT IDC_REQUEST_VIEW = 2024;
constexpr UINT IDC_COMMENT = 2078;
constexpr UINT IDC_PARTICIPANTS_NOTE = 2125;
constexpr UINT IDC_NOTIFY = 2131;
constexpr UINT IDC_METHOD_ICON = 2132;

// clang-format off
std::vector<DialogControl> MakeFyiControls(std::string_view listLabel)
{
    // The note has to stay at the bottom, below the buttons, since HideParticipantsNote cuts it
    // off by making the dialog lower.
    return {
        LText("&Users:", 7, 7, 120),
        EditText(IDC_USER_NAME_FILTER, 7, 17, 120), UserListControl(7, 33, 120, 73), UserGroupsControl(7, 110, 120),
        PushButton(IDC_ADD_PERSON, "&Add >>", 131, 33), PushButton(IDC_REMOVE_PERSON, "&Remove", 131, 51),
        PushButton(IDC_PERSON_INFO, "&Info...", 131, 69),
        LText(listLabel, 185, 7, 120), ChosenListControl(IDC_RECIPIENTS, 185, 17, 120, 106),
        FieldLabel("Co&mment:", 7, 130, 40), EditText(IDC_COMMENT, 51, 130, 254),
        OkButton(147, 150), CancelButton(201, 150), HelpButton(255, 150),
        LText("The specified users will become participants in the discussion.", 7, 171, 298).Id(IDC_PARTICIPANTS_NOTE),
    };
}

const CDialogTemplate kFyiDialog{IDD_FYI, "FYI", {312, 184}, MakeFyiControls("Send &FYI to:")};
const CDialogTemplate kAddParticipantsDialog{IDD_ADD_PARTICIPANTS, "Add Participants", {312, 184},
                                             MakeFyiControls("New &Participants:")};

const CDialogTemplate kRouteItemDialog{IDD_ROUTE_ITEM, "Route Item", {312, 222}, {
    LText("&Users:", 7, 7, 120),
    EditText(IDC_USER_NAME_FILTER, 7, 17, 120), UserListControl(7, 33, 120, 73), UserGroupsControl(7, 110, 120),
    PushButton(IDC_ADD_PERSON, "&Add >>", 131, 33), PushButton(IDC_REMOVE_PERSON, "Remo&ve", 131, 51),
    PushButton(IDC_PERSON_INFO, "&Info...", 131, 69),
    LText("&Route to:", 185, 7, 120), ChosenListControl(IDC_RECIPIENTS, 185, 17, 120, 106),
    FieldLabel("&Comment:", 7, 130, 40), EditText(IDC_COMMENT, 51, 130, 254),
    GroupBox("Method", 7, 149, 120, 44), IconControl(IDI_ROUTE_SERIAL, 96, 163).Id(IDC_METHOD_ICON),
    RadioButton(IDC_SERIAL, "&Serial", 14, 161, 70), RadioButton(IDC_BROADCAST, "&Broadcast", 14, 175, 70),
    GroupBox("Request", 134, 149, 171, 44),
    RadioButton(IDC_REQUEST_APPROVAL, "A&pproval/Sign off", 141, 161, 85),
    RadioButton(IDC_REQUEST_EDIT, "&Edit", 141, 175, 85),
    RadioButton(IDC_REQUEST_COMMENT, "Commen&t", 235, 161, 60), RadioButton(IDC_REQUEST_VIEW, "Vie&w", 235, 175, 60),
    CheckBox(IDC_NOTIFY, "&Notify me when completed", 7, 203, 125),
    OkButton(147, 201), CancelButton(201, 201), HelpButton(255, 201),
}};
// clang-format on

} // namespace

// The picker is given references to m_userList and m_recipients, so both must be constructed
// before it. The base class holds the first, and the second is declared ahead of m_picker.
CRecipientsDlg::CRecipientsDlg(UINT templateId, CWnd* parent, CVosk& vosk, CItem& item)
    : CUserListDialog(templateId, parent, vosk), m_heldItem(&item), m_item(&item),
      m_picker(*this, vosk, m_userList, m_recipients, IDC_RECIPIENTS, CPeoplePicker::Purpose::Recipients)
{
}

bool CRecipientsDlg::OnInitDialog()
{
    m_picker.OnInitDialog();
    const CItem* const top = m_item ? GetTopLevelItem(*m_item) : nullptr;
    // The note stays for a private discussion. KeepsParticipantsNote must be true for a template
    // that has no such control, as with Route Item, or the next call would look for one that is
    // not there.
    if (!(top && top->IsPrivate()) && !KeepsParticipantsNote())
        HideParticipantsNote();
    return CUserListDialog::OnInitDialog();
}

void CRecipientsDlg::HideParticipantsNote()
{
    GetControl(IDC_PARTICIPANTS_NOTE).ShowWindow(SW_HIDE);
    const CRect rect = GetWindowRect();
    // In dialog units the height goes from 184 to 171, which is just where the note begins.
    // MapDialogPoint turns the 13 units into pixels, as the window rectangle is in pixels.
    SetWindowPos(HWND_TOP, 0, 0, rect.Width(), rect.Height() - MapDialogPoint({0, kNoteHeight}).y,
                 SWP_NOMOVE | SWP_NOZORDER);
}

bool CRecipientsDlg::OnCommand(UINT id, int code, HWND control)
{
    return m_picker.OnCommand(id, code) || CUserListDialog::OnCommand(id, code, control);
}

void CRecipientsDlg::OnOK()
{
    // CommitTypedName comes last because it acts on the name and does not merely test it. It
    // returns true whenever a name was typed, so the first OK adds that person and leaves the
    // dialog open, and the next one sends.
    if (m_userList.IsLoading() || !GetControl(IDOK).IsWindowEnabled() || m_picker.CommitTypedName())
        return;
    if (m_recipients.empty())
        return ShowErrorBoxID(kNoRecipients, IDS_PRODUCT_NAME, this);
    // m_item is weak and turns null when the item is removed, even though m_heldItem keeps the
    // cache from dropping it.
    if (!m_item || !GetVosk()) {
        // Somebody has deleted the item meanwhile.
        MessageBeep();
        return EndDialog(IDCANCEL);
    }

    // Runs DoDataExchange while the controls still exist.
    UpdateData();
    // A second OnOK that arrives while the FYI is being sent stops at the test of this button
    // above.
    EnableDlgControl(*this, IDOK, false);
    std::string comment = GetDlgItemText(IDC_COMMENT);
    TrimMessageText(comment);
    // Tested after trimming, so that a comment with nothing left in it also gets the title. A
    // title of 100 characters gives its first 80.
    if (comment.empty())
        comment = m_item->GetTitle().substr(0, kMaxTitleAsComment);
    GetVosk()->SendFyi(*m_item, m_recipients, std::move(comment));
    EndDialog(IDOK);
}

void CRecipientsDlg::OnCancel()
{
    // Loading must end before the dialog does, as the list would otherwise go on filling for a
    // closed window.
    m_userList.StopLoading();
    CUserListDialog::OnCancel();
}

CRouteItemDlg::CRouteItemDlg(CWnd* parent, CVosk& vosk, CItem& item)
    : CRecipientsDlg(IDD_ROUTE_ITEM, parent, vosk, item)
{
    // The template starts with the serial icon, which fits m_method being 0 at first. From then on
    // the two buttons keep the icon in step.
    AddCommand(IDC_SERIAL, [this] { GetControl<CStatic>(IDC_METHOD_ICON).SetIcon(IDI_ROUTE_SERIAL); });
    AddCommand(IDC_BROADCAST, [this] { GetControl<CStatic>(IDC_METHOD_ICON).SetIcon(IDI_ROUTE_BROADCAST); });
}

void CRouteItemDlg::DoDataExchange(CDataExchange& exchange)
{
    // The values are positions within a group of buttons: m_method is 0 for Serial and 1 for
    // Broadcast, and m_request runs from 0 for Approval through Edit and Comment to 3 for View.
    // Changing the order of the buttons in the template changes what the numbers mean.
    DDX_Radio(exchange, IDC_SERIAL, m_method);
    DDX_Radio(exchange, IDC_REQUEST_APPROVAL, m_request);
    DDX_Check(exchange, IDC_NOTIFY, m_notify);
}
