#pragma once

#include "libs/tptmgr/notices.h"
#include "libs/tptmgr/tptmgr.h"
#include "platform/system/fault_hook.h"
#include "platform/window/window.h"
#include "tests/support/hex.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

#include <utility>

#include <sys/wait.h>
#include <unistd.h>

/// Drops the connections as a fault would, in a copy of this process that shares them, so that this one goes on.
inline void DropPeerConnectionsInAChild()
{
    const pid_t child = fork();
    if (child == 0) {
        DropPeerConnections();
        _exit(0);
    }
    int status = 0;
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, &status, 0), child);
}

/// An application's window with one registration. It notes every notice as a line of text.
class CRegistrant : public CWnd {
public:
    /// The transport layer's log, without the detail lines.
    static inline Texts log;

    explicit CRegistrant(PROTOCOLTYPE protocol = PROTOCOLTYPE::TcpIp, APPTYPE appType = APPTYPE::Client,
                         const std::string& stationName = {}, uint16_t wordParam = 0, uint16_t version = 267)
    {
        CreateEx(0, kPlainWindowClass, {}, WS_POPUP, {});
        result =
            TptRegister(appType, version, protocol, m_hWnd, wordParam, stationName.c_str(), "QBServer", Log, &index);
    }

    ~CRegistrant() override
    {
        if (!aborted)
            TptDeregister(index, Log);
    }

    static void Log(TptLogKind kind, const char* text)
    {
        if (kind == TptLogKind::Log)
            log.push_back(text);
    }

    HCONNECTION Call(const std::string& address) const { return TptCall(index, XCALLTYPE::Address, address.c_str()); }

    int Send(HCONNECTION connection, const std::vector<uint8_t>& message, void* bracket = nullptr) const
    {
        return TptSend(index, connection, message.data(), static_cast<uint32_t>(message.size()), bracket);
    }

    /// Waits for that many notices, and gives all that have come since the last call.
    Texts Take(size_t count)
    {
        EXPECT_TRUE(PumpUntil([&] { return m_notices.size() >= count; }));
        Settle();
        return std::exchange(m_notices, {});
    }

    int result = 0;
    int index = 0;
    bool aborted = false;
    HCONNECTION lastConnection = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WMU_PACKET_RECEIVED) {
            const auto& record = *FromParam<tagPktRcvdParams>(lParam);
            EXPECT_EQ(record.rgstIdx, index);
            m_notices.push_back("[" + Hex(record.lpPacket) + "]");
            ::SendMessage(record.hWndSender, WMU_PACKET_PROCESSED, 0, lParam);
        } else if (message == WMU_HANGUP_RECEIVED) {
            m_notices.push_back(Format("hangup %d", FromParam<tagHangupRcvdParams>(lParam)->hangupType));
        } else if (message == WMU_CALL_RECEIVED) {
            EXPECT_EQ(FromParam<tagCallRcvdParams>(lParam)->rgstIdx, index);
            m_notices.push_back(Format("call %s", +FromParam<tagCallRcvdParams>(lParam)->stationName));
        } else if (message == WMU_PACKET_SENT) {
            m_notices.push_back(Format("sent %s", static_cast<char*>(FromParam<tagPktSentParams>(lParam)->lpBracket)));
        } else {
            return CWnd::WindowProc(message, wParam, lParam);
        }
        lastConnection = static_cast<HCONNECTION>(wParam);
        return 0;
    }

private:
    Texts m_notices;
};

/// Lets PROTOCOLTYPE::Vin find the sample transport while it lives.
class CSampleTransport {
public:
    ~CSampleTransport() { FreeLibrary(m_module); }

private:
    HMODULE m_module = LoadLibrary("sample_transport/tptvin");
};
