#pragma once

#include "net/net_call.h"
#include "net/remote_session.h"
#include "platform/window/window.h"

class CListOfNetWnds;
struct tagPktRcvdParams;

/// A hidden window that stands for one registration with the transport manager.
class CSessionWnd : public CWnd {
public:
    PROTOCOLTYPE GetProtocol() const { return m_protocol; }
    bool IsRegistered() const { return m_state == State::Registered; }

    /// For a fault: drops every session at once and tells nobody. The window is of no use afterwards.
    virtual void AbortAll() = 0;

    /// Weak, since whatever is done to one session may end others.
    virtual std::vector<WeakRef<CRemoteSession>> CopySessionsToArray() const = 0;
    virtual size_t GetSessionCount() const = 0;

protected:
    enum class State { NotRegistered, Registering, Registered, Aborted };

    bool CreateSessionWindow(PROTOCOLTYPE protocol);

    State m_state = State::NotRegistered;

private:
    PROTOCOLTYPE m_protocol = PROTOCOLTYPE::None;
};

/// Routes a transport's notices to the sessions that run over it, and answers its control words.
class CNetWnd : public CSessionWnd {
public:
    /// Hangs up the sessions that are left.
    ~CNetWnd() override;

    /// `wordParam` is the transport's socket, port or adapter. A TCP/IP server binds the address that `stationName`
    /// gives, or all for an empty one. False also when registered already; a failed registration may be tried again.
    bool Register(const std::string& stationName, const std::string& serviceName, uint16_t wordParam,
                  PROTOCOLTYPE protocol);

    /// Hangs up every session and releases the window.
    void Deregister();

    bool IsServer() const { return m_appType == APPTYPE::Server; }
    int GetRegistrationIndex() const { return m_rgstIdx; }

    void AbortAll() override;
    std::vector<WeakRef<CRemoteSession>> CopySessionsToArray() const override;
    size_t GetSessionCount() const override { return m_sessions.size(); }

    virtual void watchdogPurge(int /*minutes*/) {}
    virtual void watchdogKeepAlive() {}

    /// Removes a session because this side wants to (hangupLocal) or because the peer has sent its hang-up word
    /// (hangupRemote) or its no-slots word (hangupNoServerSlots).
    void hangup(CRemoteSession& session, HANGUPTYPE type);

protected:
    explicit CNetWnd(APPTYPE appType);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnEndSession(bool ending) override;

    virtual void OnCallRcvd(HCONNECTION /*connection*/) {}
    virtual void OnHangupRcvd(HCONNECTION connection, HANGUPTYPE type);

    /// The session has lost its call. `reason` is None when it is not to be told.
    virtual void EndSession(CRemoteSession& session, HangupReason reason);

    bool IsFull() const;
    void AddSession(CRemoteSession& session, std::unique_ptr<CNetCall> call);

    /// Takes the session off the list. The call hangs up when the result is let go.
    std::unique_ptr<CNetCall> DetachCall(CRemoteSession& session);

private:
    friend class CRemoteSession;

    CRemoteSession* getSess(HCONNECTION connection) const;
    void OnPktRcvd(HCONNECTION connection, const tagPktRcvdParams& params);
    void OnPacket(CRemoteSession& session, CFlat& packet);
    void OnProtocolVersion(CRemoteSession& session, CFlat& packet);
    bool OnControlWord(CRemoteSession& session, ControlWord word);
    void RemoveSession(CRemoteSession& session, HangupReason reason);
    void Release();

    APPTYPE m_appType;
    int m_rgstIdx = kNoRegistration;
    std::vector<CRemoteSession*> m_sessions;
    std::shared_ptr<CListOfNetWnds> m_list;
};
