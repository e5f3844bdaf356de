#pragma once

#include "platform/network/internal/ipx_link.h"

#include <deque>
#include <optional>

/// The destination connection of a call, whose number the caller does not know yet.
inline constexpr uint16_t kUnknownSpxConnection = 0xFFFF;

/// One end of an SPX connection. It takes packets only in order, and sends again from the oldest that has not been
/// acknowledged. Owned by the driver until it is finished.
class CSpxConnection {
public:
    CSpxConnection(const CIpxLink& link, uint16_t number, uint16_t socket, const IPXAddress& partner, bool watchdog);
    CSpxConnection(const CSpxConnection&) = delete;
    CSpxConnection& operator=(const CSpxConnection&) = delete;

    /// Cancels the blocks that are still pending.
    ~CSpxConnection();

    /// Answers a terminate request, for which no connection need be left.
    static void AcknowledgeTermination(const CIpxLink& link, const SPXHeader& request);

    void Call(ECB& block);
    void Answer(const SPXHeader& call);
    void Send(ECB& block);
    void Terminate(ECB& block);

    /// Ends the pending sends and discards what is held.
    void Abort();
    void Forget(const ECB& block);

    /// Whether the packet comes from this connection's other end.
    bool IsFromPartner(const SPXHeader& header) const;
    void OnPacket(IpxPacket packet);

    /// Sends again, or asks a silent partner for a sign of life, when that is due.
    void OnTick();
    /// When `OnTick` has something to do, if ever.
    std::optional<int64_t> GetDue() const;

    bool HasArrival() const { return !m_held.empty(); }
    void DeliverArrival(ECB& block);

    uint16_t GetSocket() const { return m_own.socket; }
    bool IsOpen() const { return m_state == State::Open; }
    bool IsTerminating() const { return m_state == State::Terminating; }
    bool IsFinished() const { return m_state == State::Closed && m_held.empty(); }

private:
    enum class State { Calling, Open, Terminating, Closed };

    struct Outgoing {
        ECB* block; ///< Null once cancelled.
        uint8_t control;
        SpxStreamType streamType;
        std::vector<uint8_t> data;
    };

    struct Arrival {
        IpxPacket packet;
        IpxCode code;
    };

    SPXHeader MakeHeader(uint8_t control, size_t queueIndex) const;
    void SendSystemPacket(uint8_t control) const;
    void Enqueue(Outgoing outgoing);
    void TransmitUpTo(size_t count);
    void OnAcknowledge(const SPXHeader& header);
    void OnSequencedPacket(IpxPacket packet);
    void GiveUp();
    void Close();
    void ArmTimer();

    const CIpxLink& m_link;
    uint16_t m_number;
    IPXAddress m_own;
    IPXAddress m_partner;
    bool m_watchdog;
    uint16_t m_partnerNumber = kUnknownSpxConnection;
    State m_state = State::Open;
    ECB* m_call = nullptr;

    std::deque<Outgoing> m_unacknowledged;
    uint16_t m_oldestSequence = 0;
    size_t m_transmitted = 0; ///< How many of the unacknowledged packets are on their way.
    size_t m_window = 1;      ///< How many may be.

    std::deque<Arrival> m_held;
    uint16_t m_expectedSequence = 0;

    /// Tries are counted, not seconds, so that a stall of this process is not held against the partner.
    int m_unansweredTries = 0;
    int64_t m_due = 0;
};
