#pragma once

#include "libs/tptmgr/tpt_types.h"
#include "platform/core/weak_ref.h"

class CEnvelope;
class CFlat;

/// Why a session ended.
enum class HangupReason : int16_t {
    None = -2, ///< The state of a connection that is still open.
    LinkLost = -1,
    Local = 0, ///< Closed from this side, or by the server's hang-up word.
    Remote = 1,
    SendUnanswered = 2,
    NoServerSlots = 3,
};

/// Told when the message it was given with has gone out. The sender keeps it alive until then. TCP/IP never tells it.
class CRequestBracket {
public:
    virtual ~CRequestBracket() = default;
    virtual void OnSent() = 0;
};

/// One link to a peer, however the bytes travel. Owned by whoever opened it; everyone else holds a weak reference, as
/// a session may go away inside its OnHangup.
class CSession : public CWeakTarget {
public:
    CSession() = default;
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;
    virtual ~CSession() = default;

    /// Hands an incoming packet to the receiver. Returns the number of messages in it. The session may be gone after.
    virtual int Receive(CFlat& packet);

    /// Returns 0 when the call started.
    virtual int Call() = 0;

    /// The message is lent for the duration of the call.
    virtual bool Send(const CFlat& message, CRequestBracket* bracket) = 0;

    /// The link has ended. Called once, as the last use of the session, which may therefore have itself deleted.
    virtual void OnHangup(HangupReason reason) = 0;

    /// Ends the link from this side; OnHangup follows.
    virtual void Hangup() = 0;

    virtual PROTOCOLTYPE GetTransportType() const { return PROTOCOLTYPE::None; }
    virtual HCONNECTION GetConnectionId() const { return 0; }

    /// Whether messages must be sent one by one, not in batches.
    virtual bool TakesSingleMessages() const = 0;

    virtual void SetOption(uint16_t option) = 0;

    void SetReceiver(CEnvelope* receiver);
    CEnvelope* GetReceiver() const { return m_receiver.Get(); }

private:
    WeakRef<CEnvelope> m_receiver;
};
