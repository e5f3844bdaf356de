#pragma once

#include "client/connect/client_sessions.h"
#include "client/vosk/protocol/login_job.h"

class CConnectDef;

/// Told how a CLogin is getting on.
class CLoginListener {
public:
    /// How a modem's call came out. After a failure the connection is closed already.
    virtual void OnCallEnded(bool connected) = 0;
    /// The link has ended, of which the user is told, and the connection is closed.
    virtual void ForgetSession() = 0;
    /// The login has failed. The connection is still there if it can take another.
    virtual void OnLoginResult(ServerError code) = 0;
    /// The program holds as many sessions as it can, and the connection is closed.
    virtual void OnTooManyVosks() = 0;
    /// Whoever gives the Vosk no view destroys it.
    virtual void OnLoginComplete(CVosk& vosk) = 0;

protected:
    ~CLoginListener() = default;
};

/// The way from a definition to a Vosk. Answers for the session and its connection until a login is complete, and
/// closes them if it goes before that.
class CLogin : public CSessionObserver, private CLoginTarget {
public:
    explicit CLogin(CLoginListener& listener);
    virtual ~CLogin();

    /// False when there is no connection afterwards. Over a slow link, OnCallEnded follows.
    bool Connect(const CConnectDef& def, CWnd* window, CWnd* statusWindow);
    /// Null while there is none.
    CClientConnection* GetConnection() const { return m_connection.Get(); }
    /// Whether the call is still going on, be it inside Connect or after it.
    bool IsCalling() const { return m_calling; }

    /// Wipes the user's password. The listener may be told of a failure before this returns.
    void Start(CUser& user);
    bool IsPending() const { return static_cast<bool>(m_job); }

    /// Gives up whatever is going on, without a word to the listener.
    void Close();

private:
    void OnCallEnded(CSession& session, bool connected) override;
    void OnSessionEnded(CSession& session) override;
    std::unique_ptr<CClientConnection> OnLoginAccepted() override;
    void OnLoginResult(ServerError code) override;
    void OnTooManyVosks() override;
    void OnLoginComplete(CVosk& vosk) override;

    CLoginListener& m_listener;
    WeakRef<CSession> m_session;
    WeakRef<CClientConnection> m_connection;
    /// Until a Vosk takes it over.
    std::unique_ptr<CClientConnection> m_ownedConnection;
    WeakRef<CLoginJob> m_job;
    bool m_calling = false;
};

/// How long the server has to let the user in and send the sections.
int64_t GetLoginTimeoutMs();

/// Takes "First Last", which ",key=value" qualifiers may follow. False after an error box.
bool ParseLoginName(CUser& user, std::string_view password, std::string_view name);

/// Logs in without a dialog, to the server that a value like those of the profile names. Null, with nothing left open,
/// for any failure. The Vosk has no view yet: whoever gives it none destroys it.
CVosk* OpenSessionFromString(std::string_view connection, std::string_view name, std::string_view password);
