/*
 * Takes a login from a connection definition to a Vosk. CLogin opens the session, wraps it in a
 * connection and sends the request; the answers come back through its callbacks, which put its own
 * state in order before they tell the listener. Ownership of the connection leaves CLogin when the
 * login is accepted, but CLogin can still undo everything until the login is complete.
 * CAutomationLogin drives the same steps for a caller that waits, by handling messages in a loop.
 */
#include "client/connect/login.h"

#include "client/base/main_window.h"
#include "client/connect/connect_def.h"
#include "client/vosk/model/open_vosks.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/window/message_loop.h"
#include "toolkit/misc/error_box.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kBadQualifierText = 1138;

const CStringTable kStrings{{kBadQualifierText, "Invalid keyword used to qualify user name"}};

// Limits the name, and separately the whole text of the qualifiers rather than each value.
constexpr size_t kMaxNamePartLength = 79;
constexpr int64_t kLongestLoginMs = 65535;

constexpr struct {
    std::string_view key;
    std::string UserProfile::*field;
} kQualifiers[] = {
    {"title", &UserProfile::title},           {"company", &UserProfile::company},   {"co", &UserProfile::company},
    {"department", &UserProfile::department}, {"depart", &UserProfile::department}, {"dept", &UserProfile::department},
    {"location", &UserProfile::location},
};

/// What follows the last comma before the first "=".
std::string_view FindQualifiers(std::string_view name)
{
    const size_t equals = name.find('=');
    const size_t comma = equals == std::string_view::npos ? equals : name.rfind(',', equals);
    return comma == std::string_view::npos ? std::string_view() : name.substr(comma + 1, kMaxNamePartLength);
}

// Takes a key up to "=" and its value up to the next comma, until no "=" is left. A repeated key
// overwrites the earlier value. On an unknown key the profile may be partly filled, so the caller
// must drop it.
bool ReadQualifiers(std::string_view list, UserProfile& profile)
{
    while (list.find('=') != std::string_view::npos) {
        const std::string_view key = TakeField(list, "=");
        const auto* known =
            std::ranges::find_if(kQualifiers, [key](const auto& entry) { return EqualsNoCase(entry.key, key); });
        if (known == std::end(kQualifiers))
            return false;
        profile.*known->field = TakeField(list, ",");
    }
    return true;
}

/// A login that its caller waits for.
class CAutomationLogin : private CLoginListener {
public:
    CVosk* Run(const CConnectDef& def, CUser& user)
    {
        if (!m_login.Connect(def, nullptr, nullptr))
            return nullptr;
        m_login.GetConnection()->SetAutomation(true);
        while (m_login.IsCalling())
            Pump();
        // A failed call has made CLogin close the connection, which is how the failure shows here.
        if (!m_login.GetConnection())
            return nullptr;

        // The clock starts only now, so the time spent on the call does not count against the
        // login.
        const int64_t deadline = GetTickCount() + GetLoginTimeoutMs();
        m_login.Start(user);
        while (m_login.IsPending() && GetTickCount() < deadline)
            Pump();
        // Still null after a failure or a timeout. The destructor of m_login then closes what is
        // left.
        return m_vosk.Get();
    }

private:
    static void Pump()
    {
        if (!DispatchOneMessage())
            Yield();
    }

    // Run watches the state of m_login instead, so only the finished Vosk has to be noted.
    void OnCallEnded(bool) override {}
    void ForgetSession() override {}
    void OnLoginResult(ServerError) override {}
    void OnTooManyVosks() override {}
    void OnLoginComplete(CVosk& vosk) override { m_vosk = &vosk; }

    CLogin m_login{*this};
    WeakRef<CVosk> m_vosk;
};

} // namespace

CLogin::CLogin(CLoginListener& listener) : m_listener(listener) {}

CLogin::~CLogin()
{
    Close();
}

bool CLogin::Connect(const CConnectDef& def, CWnd* window, CWnd* statusWindow)
{
    VT_ASSERT(!m_connection);
    // Set before Open, so that IsCalling is already true for whatever runs inside it. Afterwards
    // it stays set only for a slow link, until OnCallEnded clears it.
    m_calling = true;
    m_session = def.Open({window, statusWindow, this});
    m_calling = m_session && def.IsSlowLink();
    if (!m_session)
        return false;

    m_ownedConnection = std::make_unique<CClientConnection>(*m_session);
    // The weak reference outlives the handover in OnLoginAccepted, and lets Close find the Vosk
    // that has the connection by then.
    m_connection = m_ownedConnection.get();
    m_connection->SetServerName(def.GetName());
    return true;
}

// Needs a connection, so Connect must have succeeded and nothing may have closed it since.
void CLogin::Start(CUser& user)
{
    m_job = SendLoginRequest(*this, user, *m_connection);
}

void CLogin::Close()
{
    // Forgotten first, as hanging up comes back here.
    m_session = nullptr;
    m_calling = false;
    // The members are emptied into locals, so a nested Close finds nothing to do. The owned
    // connection is destroyed on return, after the job that was given a reference to it.
    const WeakRef<CClientConnection> connection = std::exchange(m_connection, nullptr);
    const std::unique_ptr<CClientConnection> owned = std::move(m_ownedConnection);

    if (const WeakRef<CLoginJob> job = std::exchange(m_job, nullptr))
        job->Delete();
    // Reached when the login was accepted but is not complete: the Vosk exists, and no listener
    // has been given it yet.
    if (connection && connection->GetVosk())
        connection->GetVosk()->Destroy(CloseReason::SessionLost);
}

void CLogin::OnCallEnded(CSession& session, bool connected)
{
    // Events of a session that Close has let go are ignored, so hanging up is not reported as a
    // lost link.
    if (m_session != &session)
        return;
    m_calling = false;
    if (!connected)
        Close();
    m_listener.OnCallEnded(connected);
}

void CLogin::OnSessionEnded(CSession& session)
{
    if (m_session != &session)
        return;
    Close();
    m_listener.ForgetSession();
}

std::unique_ptr<CClientConnection> CLogin::OnLoginAccepted()
{
    // Leaves m_ownedConnection empty, which tells OnLoginResult that a later failure can no longer
    // be retried on this connection.
    return std::move(m_ownedConnection);
}

void CLogin::OnLoginResult(ServerError code)
{
    if (!m_ownedConnection || code == ServerError::Closed || code == ServerError::PasswordLimit)
        Close();
    m_listener.OnLoginResult(code);
}

void CLogin::OnTooManyVosks()
{
    // The server let in a user for whom there is no room here, and that connection takes no other login.
    Close();
    m_listener.OnTooManyVosks();
}

void CLogin::OnLoginComplete(CVosk& vosk)
{
    // The window given to Connect may belong to a dialog about to close, so status goes to the
    // main window from here on.
    if (m_session)
        SetSessionStatusWindow(*m_session, GetMainStatusBar());
    // Let go before the listener is told, so that a later Close or the destructor leaves the
    // finished Vosk alone.
    m_session = nullptr;
    m_connection = nullptr;
    m_listener.OnLoginComplete(vosk);
}

int64_t GetLoginTimeoutMs()
{
    // This is 1.52 times the general timeout: 30000 gives 45600, while 45000 would give 68400 and
    // is cut to 65535.
    return std::min(GetTimeoutMs() * 38 / 25, kLongestLoginMs);
}

bool ParseLoginName(CUser& user, std::string_view password, std::string_view name)
{
    UserProfile profile;
    // Checked before anything is set, so a bad qualifier leaves the user unchanged. It must also
    // come before TakeField below, which cuts the name's text off the front of the view.
    if (!ReadQualifiers(FindQualifiers(name), profile)) {
        ShowErrorBoxID(kBadQualifierText);
        return false;
    }

    CPName parsed;
    parsed.Parse(Trim(TakeField(name, ",").substr(0, kMaxNamePartLength)));
    user.SetName(std::move(parsed));
    user.SetProfile(std::move(profile));
    user.SetPassword(password);
    return true;
}

CVosk* OpenSessionFromString(std::string_view connection, std::string_view name, std::string_view password)
{
    const std::unique_ptr<CConnectDef> def = CConnectDef::Parse(connection);
    CUser user;
    if (!def || !HasRoomForOpenVosk() || !ParseLoginName(user, password, name))
        return nullptr;
    return CAutomationLogin().Run(*def, user);
}
