/*
 * Runs one end of a conversation as a separate process, which a test can kill to see how the other
 * end takes it. Wrong arguments end it with 2, a failed registration or call with 1.
 */
#include "net/client_net_wnd.h"
#include "net/server_net_wnd.h"
#include "platform/window/message_loop.h"
#include "tests/common/conversation.h"

#include <cstdio>

// far_end client|server PROTOCOL STATION: holds one end of a conversation and prints what happens, until it is killed.

namespace {

void Print(const std::string& line)
{
    std::puts(line.c_str());
    // Output to a pipe is buffered, and a killed process does not flush it, so the reader would
    // miss the line.
    std::fflush(stdout);
}

int RunServer(PROTOCOLTYPE protocol, const char* address)
{
    CServerNetWnd window([] { return std::make_unique<CConversation>(Print); });
    if (!window.Register(address, "QBServer", 0, protocol))
        return 1;
    // Printed after the registration, so whoever reads this line can call.
    Print("listening");
    return RunMessageLoop();
}

int RunClient(PROTOCOLTYPE protocol, const char* address)
{
    CClientNetWnd window;
    CConversation session(Print);
    if (!window.Register("", "QBServer", 0, protocol) ||
        window.call(session, address, XCALLTYPE::Address) != CallResult::Connected)
        return 1;
    session.Ask();
    return RunMessageLoop();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const auto protocol = static_cast<PROTOCOLTYPE>(ParseInt(argv[2]));
    return std::string_view(argv[1]) == "server" ? RunServer(protocol, argv[3]) : RunClient(protocol, argv[3]);
}
