#include "tests/server/control/control_channel.h"

#include "platform/window/message_loop.h"
#include "tests/server/control/command.h"

#include <cerrno>
#include <cstdio>

#include <unistd.h>

CControlChannel::CControlChannel(CServer& server)
    : m_server(server), m_watch(STDIN_FILENO, CDescriptorWatch::Readable, [this](unsigned) { ReadInput(); })
{
}

bool CControlChannel::Serve()
{
    for (size_t end; (end = m_input.find('\n')) != m_input.npos;) {
        const std::string line = m_input.substr(0, end);
        m_input.erase(0, end + 1);
        Run(line);
    }
    return !m_ended;
}

void CControlChannel::ReadInput()
{
    char buffer[65536];
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count > 0) {
        m_input.append(buffer, static_cast<size_t>(count));
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        m_ended = true;
        m_watch.SetEvents(0);
    }
}

void CControlChannel::Run(std::string_view line)
{
    DispatchWaitingMessages();
    m_server.ServePeers();

    Command command{ControlLine::Parse(line), m_server, m_server.GetStore()};
    ControlLine outcome{"ok"};
    try {
        const CommandEntry* entry = CCommandTable::Find(command.word);
        if (!entry)
            throw CommandError{"no such command: " + command.word};
        entry->run(command);
    } catch (const CommandError& error) {
        outcome = {"error", {{"text", error.text}}};
    }
    m_server.ServePeers();

    for (ControlFields& row : command.rows)
        std::puts(ControlLine{"row", std::move(row)}.Format().c_str());
    std::puts(outcome.Format().c_str());
    std::fflush(stdout);
}
