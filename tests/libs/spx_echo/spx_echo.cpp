/*
 * Registers the server, reports "listening" on standard output and then answers notices from the
 * message loop until it ends. The parent process reads these lines to learn when it may call and
 * when a caller has hung up.
 */
#include "libs/tptmgr/notices.h"
#include "libs/tptmgr/tptmgr.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"

#include <cstdio>

// The IPX/SPX server "ECHO". It greets each caller with 01 and sends every message back.

namespace {

void Print(const char* line)
{
    std::puts(line);
    // Output to a pipe is buffered in blocks, so without the flush the parent would wait for a
    // line that is still held here.
    std::fflush(stdout);
}

class CEcho : public CWnd {
public:
    bool Register()
    {
        CreateEx(0, kPlainWindowClass, {}, WS_POPUP, {});
        return TptRegister(APPTYPE::Server, kTptVersion, PROTOCOLTYPE::IpxSpx, m_hWnd, 0, "ECHO", "", nullptr,
                           &m_index) > 0;
    }

private:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const auto connection = static_cast<HCONNECTION>(wParam);
        if (message == WMU_CALL_RECEIVED) {
            TptSend(m_index, connection, "\x01", 1, nullptr);
        } else if (message == WMU_HANGUP_RECEIVED) {
            Print("hangup");
        } else if (message == WMU_PACKET_RECEIVED) {
            const auto& record = *FromParam<tagPktRcvdParams>(lParam);
            const auto length = static_cast<uint32_t>(record.lpPacket.size());
            // The echo goes out before the processed notice, while the record is still in use
            // here.
            TptSend(m_index, connection, record.lpPacket.data(), length, nullptr);
            ::SendMessage(record.hWndSender, WMU_PACKET_PROCESSED, 0, lParam);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

    int m_index = kNoRegistration;
};

} // namespace

int main()
{
    CEcho echo;
    if (!echo.Register())
        return 1;
    Print("listening");
    return RunMessageLoop();
}
