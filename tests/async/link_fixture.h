/*
 * Gives the link tests sessions that record their callbacks and a fixture that runs them on a test
 * clock. CRecorded appends messages, statuses and outcomes to lists in the order they come; a test
 * sends or waits, and the pump lets the sessions work meanwhile. Waits in Pass are measured with
 * GetTickCount, not by counting pump rounds.
 */
#pragma once

#include "async/async_packet.h"
#include "async/async_session.h"
#include "platform/core/clock.h"
#include "platform/system/profile.h"
#include "tests/support/hex.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

inline std::string HexOf(std::string_view bytes)
{
    return Hex(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

inline std::string BytesOf(std::string_view hex)
{
    const std::vector<uint8_t> bytes = FromHex(hex);
    return {bytes.begin(), bytes.end()};
}

/// A session that notes what it is told.
template <class Session>
class CRecorded : public Session {
public:
    using Session::Session;

    bool SendText(std::string_view text)
    {
        return this->Send(CFlat(std::vector<uint8_t>(text.begin(), text.end())), nullptr);
    }

    /// The next of "connected", "failed" and "hangup <reason>".
    std::string AwaitOutcome()
    {
        // m_taken counts the outcomes already handed out, so one that came before this call is
        // returned at once. "nothing" means that the pump gave up.
        return PumpUntil([this] { return m_taken < m_outcomes.size(); }) ? m_outcomes[m_taken++] : "nothing";
    }

    int Receive(CFlat& message) override
    {
        messages.emplace_back(message.GetBuffer().begin(), message.GetBuffer().end());
        return 1;
    }

    void OnConnectResult(bool connected) override { m_outcomes.push_back(connected ? "connected" : "failed"); }
    void OnHangup(HangupReason reason) override { m_outcomes.push_back(Format("hangup %d", reason)); }
    void OnStatus(std::string_view text) override { statuses.emplace_back(text); }

    Texts messages;
    Texts statuses;

private:
    Texts m_outcomes;
    size_t m_taken = 0;
};

using CCaller = CRecorded<CAsyncClientSession>;
using CAnswerer = CRecorded<CAsyncServerSession>;

class CLinkFixture : public testing::Test {
protected:
    CLinkFixture() { m_clock.SetIdleStep(50); }

    static void Set(const char* key, std::string_view value) { CProfile().WriteString("Async", key, value); }

    // The number is the one that the modem tests expect after ATDT.
    static CAsyncChannelParams OnPort(uint8_t port, std::string_view modem = {})
    {
        return {port, 57600, modem, "5550100"};
    }

    void Pass(int64_t milliseconds)
    {
        const int64_t end = GetTickCount() + milliseconds;
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(PumpUntil([&] { return GetTickCount() >= end; }));
    }

    CTestClock m_clock;
};
