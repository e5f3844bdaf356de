#pragma once

#include "platform/window/event_sources.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

/// The far end of a serial line, served from every pump.
class CPseudoTerminal {
public:
    CPseudoTerminal();
    ~CPseudoTerminal();

    /// What the near end opens.
    const std::string& GetDevice() const { return m_device; }
    /// Makes it COM`port` in the program's profile.
    void UseAsPort(int port) const;

    void Write(std::string_view bytes);
    /// The near end can write nothing more until Release.
    void Hold();
    void Release();
    /// The near end loses its carrier.
    void Close();
    /// The speed that the near end has set.
    int GetSpeed() const;

    /// Gets what the near end writes. Without one, that collects in `received`.
    std::function<void(std::string_view)> onBytes;
    std::string received;

private:
    void Serve();

    int m_master = -1;
    /// Kept open, as the master would report a hang-up between the near end's uses.
    int m_slave = -1;
    std::string m_device;
    std::string m_unwritten;
    std::unique_ptr<CDescriptorWatch> m_watch;
};

/// A modem that says OK to every command but a dial, and after a CONNECT passes the data on.
class CScriptedModem {
public:
    CScriptedModem();

    CPseudoTerminal line;
    /// Other answers, by the start of the command; an empty one is silence.
    std::map<std::string, std::string> answers{{"ATD", "\r\nCONNECT 9600\r\n"}};
    /// Without their carriage returns.
    std::vector<std::string> commands;
    /// Gets what is sent while the modem is connected.
    std::function<void(std::string_view)> onData;

private:
    void Take(std::string_view bytes);
    void Obey(const std::string& command);

    std::string m_command;
    bool m_connected = false;
};
