#pragma once

#include "net/net_wnd.h"

/// NoFreeSlot: this window holds all the sessions it may. ServerFull: the server said that it does.
enum class CallResult { Connected = 0, NoAnswer = 1, NoFreeSlot = 2, WrongVersion = 3, ServerFull = 4 };

/// The net window that calls servers. Its sessions belong to the application.
class CClientNetWnd : public CNetWnd {
public:
    CClientNetWnd() : CNetWnd(APPTYPE::Client) {}

    /// Connects the session and pumps until the server has announced the right version. A call that fails gives no
    /// OnHangup, unless a handler hung the session up or deregistered the window meanwhile.
    CallResult call(CRemoteSession& session, const void* target, XCALLTYPE callType);

    void watchdogKeepAlive() override;

private:
    static void WaitForVersion(const WeakRef<CRemoteSession>& session);
};
