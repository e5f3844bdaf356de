#include "net/client_net_wnd.h"
#include "net/server_net_wnd.h"
#include "platform/window/message_loop.h"
#include "tests/common/conversation.h"

#include <cstdio>

// far_end client|server ADDRESS: holds one end of a conversation and prints what happens, until it is killed.

namespace {

void Print(const std::string& line)
{
    std::puts(line.c_str());
    std::fflush(stdout);
}

int RunServer(const char* address)
{
    CServerNetWnd window([] { return std::make_unique<CConversation>(Print); });
    if (!window.Register(address, "QBServer", 0, PROTOCOLTYPE::TcpIp))
        return 1;
    Print("listening");
    return RunMessageLoop();
}

int RunClient(const char* address)
{
    CClientNetWnd window;
    CConversation session(Print);
    if (!window.Register("", "QBServer", 0, PROTOCOLTYPE::TcpIp) ||
        window.call(session, address, XCALLTYPE::Address) != CallResult::Connected)
        return 1;
    session.Ask();
    return RunMessageLoop();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    return std::string_view(argv[1]) == "server" ? RunServer(argv[2]) : RunClient(argv[2]);
}
