/*
 * Edits the definitions of replication servers, kept in m_servers in the same order as the list
 * rows, so that m_selected indexes both. Select fetches missing details and ShowFields puts them
 * into the controls; TakeFields reads the controls back before AddServer or UpdateServer sends the
 * definition. Time bars are the exception, as they write into the definition directly. Actions
 * that wait for the server run inside RunExclusive, which drops a second action and refreshes the
 * controls at the end. m_filling marks changes made by the code, so that they do not count as
 * edits.
 */
#include "client/admin/manage_servers_dlg.h"

#include "platform/core/string_table.h"
#include "platform/core/text.h"
#include "platform/core/version.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/message_box.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/window_helpers.h"
#include "toolkit/security/digest.h"

#include <utility>

namespace {

constexpr int kSaveNewQuestion = 196;
constexpr int kSaveChangesQuestion = 197;

const CStringTable kStrings{
    {kSaveNewQuestion, "New server definition has not be saved.  Save it?"},
    {kSaveChangesQuestion, "Server definition has been changed.  Save changes?"},
};

constexpr char kNoDefinitionText[] = "Please enter a server name and press new.";

constexpr UINT IDD_MANAGE_SERVERS = 101;
constexpr UINT IDC_DELETE = 3;
constexpr UINT IDC_NEW = 4;
constexpr UINT IDC_SAVE_NEW = 7;
constexpr UINT IDC_UPDATE = 2110;
constexpr UINT IDC_CLOSE = 2115;
// Indexed by priority, as kTimeBarIds is: 0 is high, 1 medium and 2 low. OnInitDialog pairs the
// three arrays by index, so their orders must agree.
constexpr UINT kHeadingIds[] = {2140, 2145, 2146};
constexpr UINT kTimeTextIds[] = {2035, 2036, 2144};

DialogControl TimeBar(int priority, int y)
{
    return CustomControl(kPlainWindowClass, CManageServersDlg::kTimeBarIds[priority], 76, y, 134, 18);
}

// The type comes last, so that Tab leads from it into its page.
// clang-format off
const CDialogTemplate kLayout{IDD_MANAGE_SERVERS, "Manage Servers", {323, 269}, {
    GroupBox("&Replication Schedule", 7, 131, 309, 110),
    LText("High Priority Sections", 20, 143, 289).Id(kHeadingIds[0]),
    LText("Hours:", 44, 160, 28), TimeBar(0, 153), ValueText(kTimeTextIds[0], 216, 160, 40),
    LText("Medium Priority Sections", 20, 175, 289).Id(kHeadingIds[1]),
    LText("Hours:", 44, 192, 28), TimeBar(1, 185), ValueText(kTimeTextIds[1], 216, 192, 40),
    LText("Low Priority Sections", 20, 207, 289).Id(kHeadingIds[2]),
    LText("Hours:", 44, 224, 28), TimeBar(2, 217), ValueText(kTimeTextIds[2], 216, 224, 40),
    PushButton(IDC_SAVE_NEW, "Sa&ve New", 104, 248), PushButton(IDC_UPDATE, "&Update", 158, 248),
    DefPushButton(IDC_CLOSE, "&Close", 212, 248), HelpButton(266, 248),
    GroupBox("S&erver", 7, 7, 118, 120),
    EditText(CManageServersDlg::kNameId, 14, 19, 104),
    ListBox(CManageServersDlg::kListId, 14, 36, 104, 66),
    PushButton(IDC_NEW, "&New", 14, 106), PushButton(IDC_DELETE, "De&lete", 68, 106),
    GroupBox("Confi&guration", 132, 7, 184, 120),
    FieldLabel("Pass&key:", 139, 19, 52), EditText(CManageServersDlg::kPasskeyId, 195, 19, 114).With(ES_PASSWORD),
    FieldLabel("&Type:", 139, 36, 52), CAddressPages::TypeList(CManageServersDlg::kTypeId, 195, 36, 114),
    CAddressPages::Place(139, 53),
}};
// clang-format on

constexpr int kMaxNameLength = 40;
constexpr int kMaxPasskeyLength = 32;

// The first row's details are fetched from a timer, so OnInitDialog does not wait for the server.
constexpr UINT kFirstSelectionTimer = 1;
constexpr int kFirstSelectionDelayMs = 250;

} // namespace

void CManageServersDlg::Run(CWnd* parent, CVosk& vosk)
{
    const WeakRef<CWnd> owner = parent;
    CManageServersDlg dialog(vosk);
    // Each definition has an allocation of its own, so its address holds when the vector grows;
    // the time bars keep writing into it. If the list cannot be fetched, the dialog opens empty.
    for (const CServerInfo& server : ListServers(vosk).value_or(std::vector<CServerInfo>()))
        dialog.m_servers.push_back(std::make_unique<CServerInfo>(server));
    // The Vosk may have closed while the list was fetched.
    if (dialog.GetListenedVosk())
        dialog.Create(IDD_MANAGE_SERVERS, owner.Get(), true);
}

CManageServersDlg::CManageServersDlg(CVosk& vosk) : CVoskListener(vosk)
{
    // OnNew talks to no server and checks m_busy itself. OnOK enters RunExclusive on its own.
    AddCommand(IDC_NEW, &CManageServersDlg::OnNew);
    AddCommand(IDC_SAVE_NEW, [this] { RunExclusive(&CManageServersDlg::OnSaveNew); });
    AddCommand(IDC_UPDATE, [this] { RunExclusive(&CManageServersDlg::OnUpdate); });
    AddCommand(IDC_DELETE, [this] { RunExclusive(&CManageServersDlg::OnDelete); });
    AddCommand(IDC_CLOSE, &CManageServersDlg::OnOK);
    AddNotification(kListId, LBN_SELCHANGE, [this] { RunExclusive(&CManageServersDlg::OnSelectionChanged); });
    AddNotification(kNameId, EN_CHANGE, [this] { RunExclusive(&CManageServersDlg::OnNameChanged); });
    AddNotification(kTypeId, CBN_SELCHANGE, [this] { RunExclusive(&CManageServersDlg::OnTypeChanged); });
    // Edits bypass RunExclusive, which would drop those made during a wait.
    AddNotification(kPasskeyId, EN_CHANGE, &CManageServersDlg::OnEdited);
    for (const UINT id : kTimeBarIds)
        AddNotification(id, CTimeBar::kChanged, &CManageServersDlg::OnEdited);
}

bool CManageServersDlg::OnInitDialog()
{
    CPolyParent::OnInitDialog();
    GetControl<CEdit>(kNameId).LimitText(kMaxNameLength);
    GetControl<CEdit>(kPasskeyId).LimitText(kMaxPasskeyLength);
    for (size_t i = 0; i < m_schedules.size(); ++i) {
        auto& [heading, bar] = m_schedules[i];
        heading.SubclassDlgItem(kHeadingIds[i], this);
        bar.Attach(kTimeBarIds[i], *this);
        bar.SetCompanion(&GetControl(kTimeTextIds[i]));
        bar.SizeToBitmap();
    }

    // The list does not sort, so each name is appended and its row equals its index in m_servers.
    for (const auto& server : m_servers)
        GetList().AddString(server->name);
    // This sets the list's selection to m_selected, still kNone, so row 0 has to be highlighted
    // after it. The row becomes the selected one when the timer runs OnSelectionChanged.
    UpdateControls();
    if (!m_servers.empty()) {
        GetList().SetCurSel(0);
        SetTimer(kFirstSelectionTimer, kFirstSelectionDelayMs);
    }
    GotoDlgCtrl(GetDlgItem(kNameId));
    // False tells Windows to leave the focus where it was just put.
    return false;
}

bool CManageServersDlg::OnCommand(UINT id, int code, HWND control)
{
    // Setting a control's text sends EN_CHANGE just as typing does. While m_filling is set,
    // commands are reported as handled and go no further.
    return m_filling || CPolyParent::OnCommand(id, code, control);
}

void CManageServersDlg::OnTimer(UINT id)
{
    // RunExclusive kills the timer, so it acts once, and an earlier action of the user cancels it.
    if (id == kFirstSelectionTimer)
        RunExclusive(&CManageServersDlg::OnSelectionChanged);
    else
        CPolyParent::OnTimer(id);
}

CPolyChild* CManageServersDlg::MakePage(int index)
{
    CAddressPage* const page = m_pages.MakePage(index, *this);
    if (page)
        page->SetEditHandler([this] { OnEdited(); });
    return page;
}

CPoly* CManageServersDlg::GetPartner() const
{
    return m_shownType == ServerType::Other ? nullptr : CPolyParent::GetPartner();
}

void CManageServersDlg::SetOKDefault(bool isDefault)
{
    if (const CWnd* button = GetDlgItem(IDC_CLOSE))
        button->PostMessage(BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

void CManageServersDlg::OnOK()
{
    RunExclusive(&CManageServersDlg::OnCloseButton);
}

void CManageServersDlg::OnCancel()
{
    // A wait below may end with the dialog; it asks IsOpen afterwards.
    if (!IsOpen() || m_busy)
        return EndParent();
    RunExclusive(&CManageServersDlg::OnCloseButton);
}

void CManageServersDlg::OnVoskClosing(CloseReason)
{
    // Posted, so that the dialog does not end inside the Vosk's callback. OnCancel then skips the
    // question if the Vosk is gone or an action is running.
    if (m_hWnd != kNoWindow)
        PostMessage(WM_COMMAND, IDCANCEL);
}

// Runs one action at a time. One that arrives during a wait is dropped, not queued, and
// UpdateControls at the end puts the list and the type back to what is really shown.
void CManageServersDlg::RunExclusive(void (CManageServersDlg::*action)())
{
    // The exchange tests and sets the flag in one step. It is not reached when the dialog is not
    // open, so the flag is not left set by this return.
    if (!IsOpen() || std::exchange(m_busy, true))
        return;
    KillTimer(kFirstSelectionTimer);
    (this->*action)();
    m_busy = false;
    if (IsOpen())
        UpdateControls();
}

void CManageServersDlg::OnSelectionChanged()
{
    // Read first, because saving may rewrite or remove rows.
    const int chosen = GetList().GetCurSel();
    // Leaving a loaded definition sends it even if unedited, but a failure holds the selection
    // only while something is unsaved. A refused new definition is removed and no longer holds it.
    // It was the last row, so `chosen` still fits: with stored rows 0 to 2 and the new one in row
    // 3, rows 0 to 2 keep their places.
    if (GetShownServer() && !SaveOrStore() && (m_newPending || m_edited))
        return;
    if (IsOpen())
        Select(chosen);
}

void CManageServersDlg::OnNameChanged()
{
    // With nothing selected, the name is for a new definition, and UpdateControls after this
    // action sets the New button.
    if (m_selected == kNone)
        return;
    // The first keystroke leaves the selected definition, after saving it if needed. If that fails
    // and the definition is still there, it stays selected and the typed text is cleared. A
    // refused new one has been removed, so the typing goes on.
    const bool kept = (m_newPending || m_edited) && !SaveOrStore() && m_selected != kNone;
    if (!IsOpen())
        return;
    if (kept)
        return SetDlgItemText(kNameId, "");
    m_selected = kNone;
    ShowFields();
}

void CManageServersDlg::OnTypeChanged()
{
    // Without a choice GetCurSel gives -1, which becomes type 0.
    const auto type = static_cast<ServerType>(std::max(GetControl<CComboBox>(kTypeId).GetCurSel(), 0));
    CServerInfo* const server = GetShownServer();
    if (!server) {
        // Kept although there is no definition, since the next new one takes its type from here.
        m_shownType = type;
        ShowFields();
        MessageBox(this, kNoDefinitionText, kProductName, MB_ICONERROR);
        if (IsOpen())
            GotoDlgCtrl(GetDlgItem(kNameId));
    } else if (type != server->type) {
        // The old address belongs to another type, so it is dropped. Choosing the same type again
        // changes nothing.
        server->type = type;
        server->address.clear();
        ShowAddress(*server);
        OnEdited();
    }
}

void CManageServersDlg::OnEdited()
{
    // A page calls its edit handler directly and not through OnCommand, so m_filling is tested
    // here as well.
    if (m_filling || !GetShownServer())
        return;
    m_edited = true;
    m_justStored = false;
    // During an action, RunExclusive does the update when the action ends.
    if (!m_busy)
        UpdateControls();
}

void CManageServersDlg::OnNew()
{
    if (m_busy || m_selected != kNone || GetTypedName().empty())
        return;
    // Must precede ShowFields, which shows the selected definition.
    AppendNewDefinition();
    ShowFields();
    GotoDlgCtrl(GetDlgItem(kTypeId));
    UpdateControls();
}

void CManageServersDlg::OnSaveNew()
{
    if (!m_newPending)
        return;
    SaveNew();
    // m_newPending is clear after a success and after a refusal, which removed the row. After
    // another failure the definition stays shown for a further try.
    if (IsOpen() && !m_newPending)
        Select(0);
}

void CManageServersDlg::OnUpdate()
{
    if (!m_newPending)
        StoreSelected();
}

void CManageServersDlg::OnDelete()
{
    if (m_selected == kNone || m_newPending)
        return;
    // The row goes only after the server has confirmed the deletion.
    if (DeleteServer(*GetListenedVosk(), m_servers[m_selected]->id) == AdminResult::Done && IsOpen()) {
        RemoveSelected();
        Select(0);
    }
}

void CManageServersDlg::OnCloseButton()
{
    // A typed name for which New was not pressed also counts as an unsaved definition.
    const bool onlyNamed = m_selected == kNone && !GetTypedName().empty();
    if (!onlyNamed && !m_newPending && !m_edited)
        return EndParent();

    EnableDlgControl(*this, IDC_CLOSE, false);
    const int question = onlyNamed || m_newPending ? kSaveNewQuestion : kSaveChangesQuestion;
    const int answer = MessageBox(this, LoadString(question), kProductName, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (!IsOpen())
        return;
    EnableDlgControl(*this, IDC_CLOSE, true);

    // SaveOrStore needs a definition to fill. TakeFields then reads the address and passkey from
    // the controls as they stand.
    if (answer == IDYES && onlyNamed)
        AppendNewDefinition();
    // Cancel matches neither case, and a failed save does not end the dialog either.
    if (answer == IDNO || (answer == IDYES && SaveOrStore()))
        EndParent();
}

CServerInfo* CManageServersDlg::GetShownServer() const
{
    CServerInfo* const server = m_selected == kNone ? nullptr : m_servers[m_selected].get();
    // A new definition was not fetched, so m_newPending stands in for detailsLoaded.
    return server && (server->detailsLoaded || m_newPending) ? server : nullptr;
}

CAddressPage* CManageServersDlg::FindPage(ServerType type) const
{
    return type == ServerType::Other ? nullptr : m_pages.Find(static_cast<PROTOCOLTYPE>(type));
}

std::string CManageServersDlg::GetTypedName() const
{
    return std::string(Trim(GetDlgItemText(kNameId)));
}

void CManageServersDlg::Select(int index)
{
    // An index outside the list selects nothing, as Select(0) does once the last server is
    // deleted.
    m_selected = index >= 0 && index < std::ssize(m_servers) ? index : kNone;
    GetList().SetCurSel(m_selected);
    // Details are fetched when first needed. After a failure detailsLoaded stays false, so the
    // fields are blank and the next selection tries again.
    if (m_selected != kNone && !m_servers[m_selected]->detailsLoaded) {
        const std::optional<CServerInfo> loaded = GetServer(*GetListenedVosk(), *m_servers[m_selected]);
        if (!IsOpen())
            return;
        if (loaded) {
            *m_servers[m_selected] = *loaded;
            ShowName(m_selected);
        }
    }
    SetDlgItemText(kNameId, "");
    ShowFields();
}

void CManageServersDlg::ShowFields()
{
    CServerInfo blank;
    // Type Other has no address page, so blank fields fall back to Spx.
    blank.type = m_shownType == ServerType::Other ? ServerType::Spx : m_shownType;
    CServerInfo* const server = GetShownServer();

    ShowAddress(server ? *server : blank);
    for (size_t i = 0; i < m_schedules.size(); ++i) {
        const auto priority = static_cast<ReplicationPriority>(i);
        // The bar gets a view of the definition's own buffer and changes it in place, which is why
        // TakeFields does not read the schedules. Without a definition it gets an empty array.
        m_schedules[i].bar.SetSlots(server ? CBitArrayOnBuffer(CTimeBar::kSlots, server->GetSchedule(priority))
                                           : CBitArrayOnBuffer());
    }

    m_filling = true;
    SetDlgItemText(kPasskeyId, (server ? *server : blank).passkey);
    m_filling = false;
    m_edited = false;
    m_justStored = false;
}

void CManageServersDlg::ShowAddress(const CServerInfo& server)
{
    m_filling = true;
    m_shownType = server.type;
    if (server.type != ServerType::Other)
        SelectPage(static_cast<int>(server.type));
    // Shows the page of this type and hides the others. For Other FindPage gives null, so all
    // pages are hidden.
    for (int type = 0; type < CAddressPages::kCount; ++type) {
        if (CAddressPage* page = FindPage(static_cast<ServerType>(type)))
            page->ShowWindow(page == FindPage(server.type) ? SW_SHOWNA : SW_HIDE);
    }
    if (CAddressPage* page = FindPage(server.type))
        page->LoadServer({server.address, server.numericAddress});
    m_filling = false;
}

void CManageServersDlg::ShowName(int index)
{
    // A list box cannot change a row's text, so the row is replaced. Its selection is lost until
    // UpdateControls sets it again.
    GetList().DeleteString(index);
    GetList().InsertString(index, m_servers[index]->name);
}

/// Also takes back a row or a type that was chosen during a wait.
void CManageServersDlg::UpdateControls()
{
    GetList().SetCurSel(m_selected);
    GetControl<CComboBox>(kTypeId).SetCurSel(m_shownType == ServerType::Other ? kNone : static_cast<int>(m_shownType));

    EnableDlgControl(*this, IDC_NEW, m_selected == kNone && !GetTypedName().empty());
    EnableDlgControl(*this, IDC_SAVE_NEW, m_newPending);
    EnableDlgControl(*this, IDC_DELETE, m_selected != kNone && !m_newPending);
    // Update is offered for a loaded definition even without edits, and goes off after a store
    // until something changes.
    EnableDlgControl(*this, IDC_UPDATE, GetShownServer() && !m_newPending && !m_justStored);
}

void CManageServersDlg::TakeFields(CServerInfo& server)
{
    if (CAddressPage* page = FindPage(server.type)) {
        ServerAddress address{server.address, server.numericAddress, server.modified};
        page->SaveServer(address);
        server.address = address.address;
        server.numericAddress = address.flag != 0;
        server.modified = address.modified;
    }

    std::string passkey = GetDlgItemText(kPasskeyId);
    // The comparison must come before the old passkey is wiped. `modified` is only ever set here,
    // so a change reported by the page is kept.
    server.modified = server.modified || passkey != server.passkey;
    // Both the replaced passkey and the local copy are overwritten, so that their text does not
    // linger in these strings.
    WipeString(server.passkey);
    server.passkey = passkey;
    WipeString(passkey);
}

void CManageServersDlg::AppendNewDefinition()
{
    CServerInfo& server = *m_servers.emplace_back(std::make_unique<CServerInfo>());
    server.name = GetTypedName();
    server.type = m_shownType;

    // OnNew calls this outside RunExclusive, so m_busy would not stop the EN_CHANGE of the cleared
    // name from running OnNameChanged.
    m_filling = true;
    SetDlgItemText(kNameId, "");
    m_filling = false;
    m_selected = GetList().AddString(server.name);
    m_newPending = true;
}

void CManageServersDlg::RemoveSelected()
{
    // The order matters: with m_selected at kNone, ShowFields takes the time bars off the
    // definition's buffer before erase frees it.
    const int index = std::exchange(m_selected, kNone);
    m_newPending = false;
    ShowFields();
    GetList().DeleteString(index);
    m_servers.erase(m_servers.begin() + index);
}

bool CManageServersDlg::SaveNew()
{
    CServerInfo& server = *m_servers[m_selected];
    TakeFields(server);
    m_edited = false;
    const AdminResult result = AddServer(*GetListenedVosk(), server);
    if (!IsOpen())
        return false;

    if (result == AdminResult::Refused) {
        // `server` refers to freed memory after this. A result other than Refused or Done leaves
        // the definition pending.
        RemoveSelected();
    } else if (result == AdminResult::Done) {
        m_newPending = false;
        ShowName(m_selected);
    }
    return result == AdminResult::Done;
}

bool CManageServersDlg::StoreSelected()
{
    CServerInfo* const server = GetShownServer();
    if (!server)
        return false;
    TakeFields(*server);

    // What is changed during the wait counts as a new edit.
    const bool wasEdited = std::exchange(m_edited, false);
    const bool stored = UpdateServer(*GetListenedVosk(), *server) == AdminResult::Done && IsOpen();
    // If the store fails, an earlier edit counts again. If it succeeds but the user typed during
    // the wait, m_edited stays true and m_justStored false, so Update remains available.
    m_edited = m_edited || (wasEdited && !stored);
    m_justStored = stored && !m_edited;
    return stored;
}
