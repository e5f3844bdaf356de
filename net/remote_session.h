#pragma once

#include "net/session.h"

class CNetCall;
class CNetWnd;

/// A session over a net window, which gives it its call and takes that away again. The derived class supplies
/// OnHangup. Destroying a session that is still connected hangs up without OnHangup.
class CRemoteSession : public CSession {
public:
    CRemoteSession();
    ~CRemoteSession() override;

    /// Network calls are made by CClientNetWnd::call.
    int Call() override { return 0; }

    bool Send(const CFlat& message, CRequestBracket* bracket) override;

    /// Does nothing without a call.
    void Hangup() override;

    PROTOCOLTYPE GetTransportType() const override;
    HCONNECTION GetConnectionId() const override;
    bool TakesSingleMessages() const override { return false; }
    void SetOption(uint16_t option) override { m_option = option; }
    uint16_t GetOption() const { return m_option; }

private:
    friend class CNetWnd;
    friend class CClientNetWnd;
    friend class CServerNetWnd;

    WeakRef<CNetWnd> m_netWnd;
    std::unique_ptr<CNetCall> m_call;
    uint16_t m_option = 0;
    int64_t m_lastReceiveTick = 0;

    /// While the net window waits for the server's version, the session belongs to that wait and gets no OnHangup
    /// from the far side.
    bool m_validating = false;
    /// Whether the server ended that wait because it has no slot left.
    bool m_refusedForSlots = false;
};
