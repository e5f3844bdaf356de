#pragma once

#include "platform/window/event_sources.h"

#include <string>

class CServer;

/// Takes commands from standard input and answers them on standard output: any number of "row" lines, then "ok" or
/// "error". Whatever a client had sent before a command is handled before it, and whatever the command makes the server
/// send has left before the answer does.
class CControlChannel {
public:
    explicit CControlChannel(CServer& server);

    /// Runs the commands that have come. False once the input has ended.
    bool Serve();

private:
    void ReadInput();
    void Run(std::string_view line);

    CServer& m_server;
    CDescriptorWatch m_watch;
    std::string m_input;
    bool m_ended = false;
};
