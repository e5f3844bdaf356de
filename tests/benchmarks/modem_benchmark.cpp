// Prints the share of a saturated 57,600 bit/s line's bytes that arrive as payload, over two minutes of the test clock.

#include "async/async_session.h"
#include "net/flat.h"
#include "platform/core/clock.h"
#include "platform/system/profile.h"
#include "platform/window/message_loop.h"
#include "tests/support/pseudo_terminal.h"

#include <cstdio>
#include <random>

namespace {

// At ten bits to a byte on the line, 57,600 / 10. A turn is a twentieth of a second and carries
// 288 of these bytes each way.
constexpr int kBytesPerSecond = 5760;
constexpr int kTurnsPerSecond = 20;
constexpr int kSeconds = 120;
constexpr size_t kMessageSize = 4096;

template <class Session>
struct CCounting : Session {
    using Session::Session;

    int Receive(CFlat& message) override
    {
        received += message.GetLength();
        return 1;
    }
    void OnConnectResult(bool success) override { connected = success; }
    void OnHangup(HangupReason) override { connected = false; }

    size_t received = 0;
    bool connected = false;
};

/// Passes one turn's worth of bytes on.
void Carry(CPseudoTerminal& from, CPseudoTerminal& to)
{
    // At most 288 bytes go over in a turn. The rest stays queued in the terminal for later turns,
    // which is what holds the line to its speed.
    const std::string bytes = from.received.substr(0, kBytesPerSecond / kTurnsPerSecond);
    from.received.erase(0, bytes.size());
    to.Write(bytes);
}

} // namespace

int main()
{
    CProfile().WriteInt("Async", "LocalMode", true);
    CProfile().WriteInt("Async", "TraceMask", 0);
    CPseudoTerminal near, far;
    near.UseAsPort(1);
    far.UseAsPort(2);
    CTestClock clock;
    clock.SetIdleStep(1);
    CCounting<CAsyncClientSession> caller({1, 57600, "", "1"});
    CCounting<CAsyncServerSession> answerer({2, 57600, "", ""});
    const auto turn = [&] {
        Carry(near, far);
        Carry(far, near);
        clock.Advance(1000 / kTurnsPerSecond);
        DispatchWaitingMessages();
    };

    answerer.Listen();
    caller.Call();
    // Connecting gets at most 2,400 turns, two minutes of the test clock, and is not part of the
    // measured time.
    for (int i = 0; i < kSeconds * kTurnsPerSecond && !caller.connected; ++i)
        turn();

    // Seeded by default, so every run sends the same bytes.
    std::mt19937 random;
    CFlat message;
    while (message.GetLength() < kMessageSize)
        message.WriteU32(random());
    for (int i = 0; i < kSeconds * kTurnsPerSecond; ++i) {
        // 4,096 bytes are offered in each turn and 288 carried, so the line does not run dry.
        caller.Send(message, nullptr);
        turn();
    }
    std::printf("%.3f\n", static_cast<double>(answerer.received) / (kBytesPerSecond * kSeconds));
    // Fails the run if the sessions are not connected at the end.
    return !caller.connected;
}
