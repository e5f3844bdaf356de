#pragma once

#include <cstdint>
#include <string>

/// What the parts of the link tell each other. A failure carries a LinkResult.
enum class EventId : uint16_t {
    Status = 0,  ///< Carries a text for the user.
    Resume = 1,  ///< The packet receiver may read on.
    Timer = 100, ///< Carries the timer's id.

    ChannelOpened = 1001, ///< Carries a ChannelResult.

    PacketWritten = 2001, ///< Only to the packet's owner. Carries its type.
    TransmitterFailed = 2002,
    WriteNext = 2003,

    // Whoever gets one of these takes the packet from the packet receiver.
    AckArrived = 3001,
    NakArrived = 3002,
    CallArrived = 3003,
    DataArrived = 3004,
    AcceptArrived = 3005,
    RejectArrived = 3006,
    HangupArrived = 3007,
    SyncArrived = 3008,
    ReceiveFailed = 3010,

    DataSent = 6001,
    SenderFailed = 6002,
    DataQueued = 6003,

    DataInSequence = 7001, ///< Carries the sub-session id and the data.

    LinkOpened = 8001,
    Connected = 8002,
    ConnectFailed = 8003,
    PeerHungUp = 8004,
    HangupCompleted = 8005,
    ElementsRunning = 8008,
    StartCall = 9001,
    StartListening = 10001,

    TaskFinished = 20001, ///< Carries a ChannelResult.
    NextStep = 20002,
};

struct LinkEvent {
    template <class Value = intptr_t>
    LinkEvent(EventId eventId, Value value = {}, std::string data = {})
        : id(eventId), param(static_cast<intptr_t>(value)), bytes(std::move(data))
    {
    }

    template <class Value>
    Value As() const
    {
        return static_cast<Value>(param);
    }

    EventId id;
    intptr_t param;
    std::string bytes;
};
