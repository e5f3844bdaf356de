/*
 * Plays the far end of a serial line over a pseudo-terminal pair: code under test opens the slave
 * device, while a descriptor watch on the master collects what it writes. Incoming bytes go to a
 * callback or a buffer, and outgoing ones queue until the master takes them. The scripted modem
 * sits on that callback, cuts the bytes into commands and writes back an answer, which also
 * decides whether later bytes count as data.
 */
#include "tests/support/pseudo_terminal.h"

#include "platform/core/text.h"
#include "platform/system/profile.h"

#include <gtest/gtest.h>

#include <utility>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Non-blocking, because Serve reads until nothing is left and would otherwise hang on the last
// read.
constexpr int kOpenFlags = O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;

} // namespace

CPseudoTerminal::CPseudoTerminal() : m_master(posix_openpt(kOpenFlags))
{
    EXPECT_EQ(unlockpt(m_master), 0);
    m_device = ptsname(m_master);
    m_slave = open(m_device.c_str(), kOpenFlags);
    termios settings{};
    tcgetattr(m_slave, &settings);
    // Raw mode keeps the terminal layer from echoing bytes back or translating line ends.
    cfmakeraw(&settings);
    tcsetattr(m_slave, TCSANOW, &settings);
    m_watch = std::make_unique<CDescriptorWatch>(m_master, CDescriptorWatch::Readable, [this](unsigned) { Serve(); });
}

CPseudoTerminal::~CPseudoTerminal()
{
    Close();
    close(m_slave);
}

void CPseudoTerminal::UseAsPort(int port) const
{
    CProfile().WriteString("Ports", Format("COM%d", port), m_device);
}

void CPseudoTerminal::Write(std::string_view bytes)
{
    if (!m_watch)
        return;
    m_unwritten += bytes;
    // A failed write gives -1, which counts as 0 and keeps everything queued. If 6 of 10 bytes are
    // taken, 4 stay and the watch also waits for Writable.
    m_unwritten.erase(0, std::max<ssize_t>(write(m_master, m_unwritten.data(), m_unwritten.size()), 0));
    m_watch->SetEvents(CDescriptorWatch::Readable | (m_unwritten.empty() ? 0u : CDescriptorWatch::Writable));
}

void CPseudoTerminal::Hold()
{
    // As if the far end had sent XOFF: the near end's writes take nothing.
    EXPECT_EQ(tcflow(m_slave, TCOOFF), 0);
}

void CPseudoTerminal::Release()
{
    EXPECT_EQ(tcflow(m_slave, TCOON), 0);
}

void CPseudoTerminal::Close()
{
    m_watch.reset();
    close(std::exchange(m_master, -1));
}

int CPseudoTerminal::GetSpeed() const
{
    const std::map<speed_t, int> speeds{{B300, 300}, {B2400, 2400}, {B9600, 9600}, {B19200, 19200}, {B57600, 57600}};
    termios settings{};
    tcgetattr(m_slave, &settings);
    return speeds.at(cfgetospeed(&settings));
}

void CPseudoTerminal::Serve()
{
    // An empty write sends nothing new but retries what is still queued.
    Write({});
    char buffer[4096];
    for (ssize_t got; (got = read(m_master, buffer, sizeof buffer)) > 0;) {
        if (onBytes)
            onBytes({buffer, static_cast<size_t>(got)});
        else
            received.append(buffer, got);
    }
}

CScriptedModem::CScriptedModem()
{
    line.onBytes = [this](std::string_view bytes) { Take(bytes); };
}

void CScriptedModem::Take(std::string_view bytes)
{
    // The escape counts only when it arrives as a piece of its own; "+++" within longer data is
    // passed on.
    if (m_connected && bytes != "+++") {
        if (onData)
            onData(bytes);
        return;
    }
    m_connected = false;
    // A command may come in several pieces; m_command keeps the unfinished part until its carriage
    // return.
    for (const char byte : bytes) {
        if (byte != '\r')
            m_command += byte;
        else if (!m_command.empty())
            Obey(std::exchange(m_command, {}));
    }
}

void CScriptedModem::Obey(const std::string& command)
{
    commands.push_back(command);
    std::string answer = "\r\nOK\r\n";
    // The last match wins, and the map is sorted, so a longer start beats a shorter one: with "AT"
    // and "ATD" both scripted, "ATD5" gets the answer for "ATD".
    for (const auto& [start, scripted] : answers) {
        if (command.starts_with(start))
            answer = scripted;
    }
    m_connected = answer.find("CONNECT") != std::string::npos;
    line.Write(answer);
}
