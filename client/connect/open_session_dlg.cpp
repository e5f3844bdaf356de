/*
 * Runs the Open Session dialog on top of CLogin. OK connects unless a connection to the chosen
 * server is still there, then starts the login, at once or when a slow call has come through.
 * CLogin answers through the listener methods, which either make the dialog idle for another try
 * or open the viewer and end it. IsAtWork keeps a second action from starting meanwhile, and
 * m_opening marks the stretches that even Cancel may not interrupt.
 */
#include "client/connect/open_session_dlg.h"

#include "client/base/resources.h"
#include "client/connect/server_connections_dlg.h"
#include "client/vosk/model/open_vosks.h"
#include "client/vosk/model/track_list.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/dialog_template.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/window_helpers.h"
#include "toolkit/security/digest.h"

namespace {

constexpr int kNoConnectionsText = 1028;
constexpr int kServerUnavailableText = 1030;
constexpr int kLoggingInText = 61318;
constexpr int kCancellingText = 61319;
constexpr int kRetrievingSectionsText = 61320;
constexpr int kConnectingText = 61321;
// Not the id of a string: SetStatus clears the text for it.
constexpr int kNoStatus = 0;

const CStringTable kStrings{
    {kNoConnectionsText, "No server connections are configured.  Please select the \"Connections...\" button and "
                         "configure a connection before trying to login."},
    {kServerUnavailableText, "The Vantrell server is currently unavailable.  Please try again later."},
    {kLoggingInText, "Logging in..."},
    {kCancellingText, "Cancelling login..."},
    {kRetrievingSectionsText, "Retrieving sections..."},
    {kConnectingText, "Connecting to server..."},
};

constexpr UINT IDD_OPEN_SESSION = 1001;
constexpr UINT IDC_CONNECTIONS = 3;

// clang-format off
const CDialogTemplate kLayout{IDD_OPEN_SESSION, "Open Session", {270, 126}, {
    GroupBox("Login", 7, 7, 199, 72),
    FieldLabel("&Name:", 14, 19, 38),     EditText(COpenSessionDlg::kNameId, 56, 19, 143),
    FieldLabel("&Password:", 14, 36, 38), EditText(COpenSessionDlg::kPasswordId, 56, 36, 143).With(ES_PASSWORD),
    ValueText(COpenSessionDlg::kStatusId, 14, 55, 185, 18),
    GroupBox("&Server", 7, 85, 199, 34),
    DropList(COpenSessionDlg::kServerId, 14, 98, 121),
    PushButton(IDC_CONNECTIONS, "&Connections...", 139, 97, 60),
    OkButton(213, 10), CancelButton(213, 28), HelpButton(213, 46),
}};
// clang-format on

constexpr UINT kLoginTimer = 2;
constexpr int kMaxNameLength = 64;
constexpr int kMaxPasswordLength = 32;

} // namespace

COpenSessionDlg::COpenSessionDlg(CWnd* parent, std::string userName, int serverIndex)
    : CDialog3D(IDD_OPEN_SESSION, parent), m_userName(std::move(userName)), m_serverIndex(serverIndex),
      m_defs(LoadConnectionDefs())
{
    AddCommand(IDC_CONNECTIONS, &COpenSessionDlg::OnConnections);
}

void COpenSessionDlg::DoDataExchange(CDataExchange& exchange)
{
    // Works in both directions: it fills the edit from m_userName, and StartLogin has it read back
    // through UpdateData.
    DDX_Text(exchange, kNameId, m_userName);
}

bool COpenSessionDlg::OnInitDialog()
{
    GetControl<CEdit>(kNameId).LimitText(kMaxNameLength);
    GetControl<CEdit>(kPasswordId).LimitText(kMaxPasswordLength);
    CDialog3D::OnInitDialog();
    GetControl(kStatusId).SetFont(CResources::Get().GetFont());
    FillServerList();
    if (m_userName.empty())
        return true;
    // A returning user, whose name is filled in, types the password first.
    GotoDlgCtrl(GetDlgItem(kPasswordId));
    // False tells Windows to leave the focus where it was just put.
    return false;
}

void COpenSessionDlg::FillServerList()
{
    CComboBox& servers = GetControl<CComboBox>(kServerId);
    servers.ResetContent();
    for (int i = 0; i < m_defs.GetCount(); ++i)
        servers.AddString(m_defs[i].GetName());
    // The index may come from the caller or from before the list was edited. With no definitions
    // it becomes 0 as well, so OnOK checks the count before it uses the index.
    if (!m_defs.IsValidIndex(m_serverIndex))
        m_serverIndex = 0;
    servers.SetCurSel(m_serverIndex);
}

void COpenSessionDlg::OnConnections()
{
    if (IsAtWork())
        return;
    m_serverIndex = GetControl<CComboBox>(kServerId).GetCurSel();
    CServerConnectionsDlg::Run(this, m_serverIndex);

    // The entry that a kept connection was opened for may lead elsewhere now.
    m_login.Close();
    // The other dialog edits its own copy and saves that to the profile, so this list has to be
    // read again.
    m_defs = LoadConnectionDefs();
    FillServerList();
}

void COpenSessionDlg::OnOK()
{
    if (m_defs.GetCount() == 0)
        return ShowErrorBoxID(kNoConnectionsText, IDS_PRODUCT_NAME, this);
    if (IsAtWork())
        return;
    // A script may have opened another session while the dialog was showing.
    if (!HasRoomForOpenVosk())
        return ReportTooManyVosks(this);

    // The combo box gives -1 when nothing is selected, which becomes the first server. The list is
    // known not to be empty here.
    m_serverIndex = std::max(GetControl<CComboBox>(kServerId).GetCurSel(), 0);
    // A connection kept from a refused login serves only the same server. After a try at entry 1,
    // choosing entry 2 closes it and connects anew.
    if (m_serverIndex != m_connectedIndex)
        m_login.Close();
    // Neither may change what is being called or logged in.
    for (const UINT id : {UINT{IDOK}, IDC_CONNECTIONS})
        EnableDlgControl(*this, id, false);

    if (!m_login.GetConnection() && !Connect()) {
        SetStatus(kNoStatus);
        return BecomeIdle();
    }
    // Over a slow link the call is still going on here, and OnCallEnded starts the login later.
    if (!m_login.IsCalling())
        StartLogin();
    // The login may have failed before Start returned, and then the dialog is idle again and must
    // keep its normal cursor.
    if (IsAtWork())
        SetCursorIfInside(*this, IDC_VOSK_BUSY);
}

bool COpenSessionDlg::Connect()
{
    SetStatus(kConnectingText);
    m_connectedIndex = m_serverIndex;
    // Messages handled while Connect runs could otherwise start a second attempt, or end the
    // dialog under it.
    m_opening = true;
    const bool connected = m_login.Connect(m_defs[m_serverIndex], this, GetDlgItem(kStatusId));
    m_opening = false;
    // A dialog that has ended meanwhile must not go on to log in.
    return connected && !HasEnded();
}

void COpenSessionDlg::OnCallEnded(bool connected)
{
    // After a failure the status still says what went wrong.
    if (connected)
        StartLogin();
    else
        BecomeIdle();
}

void COpenSessionDlg::StartLogin()
{
    // Brings m_userName up to date with the edit. The password is read separately, so no member
    // ever holds it.
    UpdateData();
    CUser user;
    std::string password = GetDlgItemText(kPasswordId);
    const bool parsed = ParseLoginName(user, password, m_userName);
    // Wiped before the result is looked at, so that the failing path clears this copy too.
    WipeString(password);
    if (!parsed) {
        SetStatus(kNoStatus);
        return BecomeIdle();
    }

    SetStatus(kLoggingInText);
    m_login.Start(user);
    // Start may already have reported a failure, and BecomeIdle has then run. A timer set after
    // that would later report an unavailable server for a login that is over.
    if (m_login.IsPending())
        SetTimer(kLoginTimer, GetLoginTimeoutMs());
}

void COpenSessionDlg::OnTimer(UINT id)
{
    if (!VT_ASSERT(id == kLoginTimer))
        return;
    // Stops the timer as well, so it cannot fire again while the error box is showing.
    CancelLogin();
    BecomeIdle();
    ShowErrorBoxID(kServerUnavailableText, IDS_PRODUCT_NAME, this);
}

void COpenSessionDlg::OnCancel()
{
    // Connect or ShowExplorer is still running further up the stack and uses this dialog. A slow
    // call or a pending login, in contrast, can be cancelled.
    if (m_opening)
        return;
    CancelLogin();
    EndDialog(IDCANCEL);
}

void COpenSessionDlg::CancelLogin()
{
    KillTimer(kLoginTimer);
    if (m_login.IsPending())
        SetStatus(kCancellingText);
    // The status is set before this, as closing may take a while, and is cleared after it.
    m_login.Close();
    SetStatus(kNoStatus);
}

void COpenSessionDlg::ForgetSession()
{
    SetStatus(kNoStatus);
    BecomeIdle();
}

void COpenSessionDlg::OnLoginResult(ServerError code)
{
    SetStatus(kNoStatus);
    BecomeIdle();
    // CLogin closes the connection for these same two codes, so there is nothing to retry with.
    // For most other refusals it is kept, and the next OK can go straight to StartLogin.
    if (code == ServerError::Closed || code == ServerError::PasswordLimit) {
        EndDialog(IDCANCEL);
    } else if (code == ServerError::UserNotFound) {
        GotoDlgCtrl(GetDlgItem(kNameId));
    } else if (code == ServerError::WrongPassword) {
        SetDlgItemText(kPasswordId, {});
        GotoDlgCtrl(GetDlgItem(kPasswordId));
    }
    // Reported last, when the dialog has its final state and focus. A closed connection gets no
    // message here.
    if (code != ServerError::Closed)
        ReportServerError(code, this);
}

void COpenSessionDlg::OnTooManyVosks()
{
    SetStatus(kNoStatus);
    BecomeIdle();
    ReportTooManyVosks(this);
}

void COpenSessionDlg::OnLoginComplete(CVosk& opened)
{
    // From here on the timeout must not fire, as CancelLogin could no longer undo this login.
    KillTimer(kLoginTimer);
    SetStatus(kRetrievingSectionsText);
    // Opening the viewer may wait for the server, and nothing is left here to cancel.
    const WeakRef<CVosk> vosk = &opened;
    m_opening = true;
    vosk->ShowExplorer();
    EndDialog(kLoggedIn);

    // CLogin has already let go of the Vosk, so without a view nobody else would destroy it.
    if (vosk && vosk->GetViewCount() == 0)
        vosk->Destroy(CloseReason::SessionLost);
    else if (vosk)
        vosk->GetTrackList().RequestMarks();
}

bool COpenSessionDlg::OnSetCursor(HWND window, int hitCode, UINT mouseMessage)
{
    if (!m_login.IsPending())
        return CDialog3D::OnSetCursor(window, hitCode, mouseMessage);
    // Shows the busy cursor again on each mouse move during a login. Returning true keeps Windows
    // from replacing it.
    SetCursor(IDC_VOSK_BUSY);
    return true;
}

// Undoes what OnOK disabled. Each path that stops short of a finished login has to come through
// here, or OK and Connections stay disabled.
void COpenSessionDlg::BecomeIdle()
{
    KillTimer(kLoginTimer);
    SetCursorIfInside(*this, IDC_ARROW);
    for (const UINT id : {UINT{IDOK}, IDC_CONNECTIONS})
        EnableDlgControl(*this, id, true);
}

void COpenSessionDlg::SetStatus(int stringId)
{
    CWnd& status = GetControl(kStatusId);
    status.SetWindowText(stringId == kNoStatus ? std::string() : LoadString(stringId));
    // Connecting and hanging up may block.
    status.UpdateWindow();
}
