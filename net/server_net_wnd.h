#pragma once

#include "net/net_wnd.h"

#include <map>

/// The net window that answers calls. It owns their sessions, and deletes each as soon as its OnHangup has returned,
/// which may be inside that session's own Receive or Hangup.
class CServerNetWnd : public CNetWnd {
public:
    using SessionFactory = std::function<std::unique_ptr<CRemoteSession>()>;

    /// `makeSession` is asked for each call. Its session can send once it has been returned.
    explicit CServerNetWnd(SessionFactory makeSession);
    ~CServerNetWnd() override;

    void watchdogPurge(int minutes) override;

protected:
    void OnCallRcvd(HCONNECTION connection) override;
    void OnHangupRcvd(HCONNECTION connection, HANGUPTYPE type) override;
    void EndSession(CRemoteSession& session, HangupReason reason) override;

private:
    class CRefusal;

    void Refuse(std::unique_ptr<CNetCall> call);

    SessionFactory m_makeSession;
    std::map<const CRemoteSession*, std::unique_ptr<CRemoteSession>> m_ownedSessions;
    std::map<const CRefusal*, std::unique_ptr<CRefusal>> m_refusals;
};
