#pragma once

#include "libs/tptmgr/tpt_types.h"

#include <optional>
#include <span>

class CRequestBracket;

/// The version of the packets below, which a server announces in the first packet of every session.
constexpr uint16_t kNetProtocolVersion = 267;

/// Packets of one word, which never reach a session.
enum class ControlWord : uint16_t { Hangup = 0x0100, NoSlots = 0x0200, KeepAlive = 0x0300, AreYouAlive = 0x0400 };

/// One connection of a transport, which is hung up when this is destroyed.
class CNetCall {
public:
    /// Calls out; IsConnected tells how that went.
    CNetCall(int rgstIdx, XCALLTYPE callType, const void* target);

    /// Takes over a call that has come in.
    CNetCall(int rgstIdx, HCONNECTION connection);

    CNetCall(const CNetCall&) = delete;
    CNetCall& operator=(const CNetCall&) = delete;
    ~CNetCall();

    HCONNECTION GetHandle() const { return m_connection; }
    bool IsConnected() const { return m_connected; }

    /// The transport has dropped the link, or will: there is nothing to hang up.
    void SetDropped() { m_connected = false; }

    /// None until the server's has arrived.
    std::optional<uint16_t> GetVersion() const { return m_version; }
    void SetVersion(uint16_t version) { m_version = version; }

    bool Send(std::span<const uint8_t> packet, CRequestBracket* bracket = nullptr) const;
    bool Send(ControlWord word, CRequestBracket* bracket = nullptr) const;

private:
    int m_rgstIdx;
    HCONNECTION m_connection;
    bool m_connected;
    std::optional<uint16_t> m_version;
};
