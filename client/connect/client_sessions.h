#pragma once

#include "libs/tptmgr/tpt_types.h"
#include "platform/core/weak_ref.h"

class CSession;
class CWnd;
struct CAsyncChannelParams;

// The client's sessions belong to the transport registry. Each has itself deleted when its link ends, after it has
// told the user why and closed its connection.

/// Whoever opens a session, until the login is over.
class CSessionObserver : public CWeakTarget {
public:
    /// How a modem's call came out. A session whose call failed is deleted next.
    virtual void OnCallEnded(CSession& session, bool connected) = 0;
    /// The session's connection is still there, and may be deleted.
    virtual void OnSessionEnded(CSession& session) = 0;

protected:
    ~CSessionObserver() = default;
};

/// On whose behalf a session is opened. Any of them may be null.
struct Caller {
    /// Has the mouse while a network call waits.
    CWnd* window = nullptr;
    /// Shows a modem's progress as its text.
    CWnd* statusWindow = nullptr;
    CSessionObserver* observer = nullptr;
};

/// Loads the transport if need be and waits for the server's answer. Null after an error box.
CSession* OpenRemoteSession(PROTOCOLTYPE protocol, uint16_t wordParam, const void* target, XCALLTYPE callType,
                            const Caller& caller);

/// Only begins the call. Null after an error box.
CSession* OpenAsyncSession(const CAsyncChannelParams& params, const Caller& caller);

/// Does nothing for a session that has no modem.
void SetSessionStatusWindow(CSession& session, CWnd* window);
