/*
 * Offers the "modem" transport, which serves callers on a COM port one at a time. The listener is
 * also the session: a successful connection creates a CPeer on it, and a hangup or a failed
 * attempt leads through a pause back to Listen.
 */
#include "async/async_session.h"
#include "platform/core/text.h"
#include "platform/window/message.h"
#include "tests/server/peer.h"
#include "tests/server/transports/transport.h"

#include <cstdio>
#include <optional>

namespace {

constexpr std::string_view kPortPrefix = "COM";
constexpr int kLastPort = 8;
constexpr uint32_t kSpeed = 57600;
constexpr int64_t kPauseBetweenCallsMs = 500;

/// Answers one call after another on its line.
class CModemListener : public CListener, public CAsyncServerSession {
public:
    CModemListener(CServer& server, uint8_t port) : CAsyncServerSession({port, kSpeed, {}, {}}), m_server(server) {}

private:
    void OnConnectResult(bool connected) override
    {
        if (connected)
            m_peer.emplace(m_server, *this);
        else
            ListenAgain();
    }

    void OnHangup(HangupReason) override
    {
        // The peer refers to this session, so it goes before the line is opened for the next
        // caller.
        m_peer.reset();
        ListenAgain();
    }

    void OnStatus(std::string_view text) override
    {
        std::fputs(Format("vantrell-test-server: %s\n", text).c_str(), stderr);
    }

    /// After a pause, since a line that cannot be opened fails again at once.
    void ListenAgain()
    {
        m_pause.Start(kPauseBetweenCallsMs, [this] {
            // Stopped first, so that one pause leads to one Listen.
            m_pause.Stop();
            Listen();
        });
    }

    CServer& m_server;
    std::optional<CPeer> m_peer;
    CTimer m_pause;
};

std::unique_ptr<CListener> ListenOnModem(CServer& server, const std::string& address)
{
    const int port = StartsWithNoCase(address, kPortPrefix) ? ParseInt(address.substr(kPortPrefix.size())) : 0;
    // An address without the prefix gives 0 and is refused here. The range is checked before the
    // cast below, which would turn 257 into port 1.
    if (port < 1 || port > kLastPort)
        return nullptr;
    auto listener = std::make_unique<CModemListener>(server, static_cast<uint8_t>(port));
    // A first Listen that fails gives null at once; only later failures are retried.
    return listener->Listen() ? std::move(listener) : nullptr;
}

const CTransportTable kTransports{{"modem", ListenOnModem}};

} // namespace
