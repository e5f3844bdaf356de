#pragma once

#include "platform/core/flags.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CDescriptorWatch;

enum class CommError : uint8_t {
    Break = 0x01,
    Framing = 0x02,
    Io = 0x04,
    Overrun = 0x08,
    Parity = 0x10,
    RxOverflow = 0x20,
};

struct CommSettings {
    uint32_t speed = 0;
    bool xonXoff = false;
    bool rtsCts = false;
};

/// A serial line of 8 data bits, no parity and one stop bit. No call blocks: a queue in each direction is served from
/// every pump. On a pseudo-terminal, carrier and CTS are on while the far end is open, and DTR and RTS do nothing.
class CSerialPort {
public:
    enum class OpenResult { Opened, InUse, NoSuchDevice, Failed };

    CSerialPort();
    ~CSerialPort();

    /// COM1 to COM8 are /dev/ttyS0 on, or the device that section [Ports] of the program's profile gives the name.
    OpenResult Open(std::string_view name, size_t receiveQueue, size_t transmitQueue);
    bool Close();
    bool IsOpen() const { return m_descriptor >= 0; }

    /// False for a speed that the system lacks.
    bool Configure(const CommSettings& settings);
    const CommSettings& GetSettings() const { return m_settings; }

    std::string Read(size_t most);
    /// Returns how many bytes the queue took.
    size_t Write(std::string_view bytes);
    /// What has not left the machine yet.
    size_t GetUnsentCount() const;
    bool FlushReceived();
    bool FlushUnsent();

    void SetDtr(bool on);
    void SetRts(bool on);
    bool IsCarrierOn() const;
    bool IsCtsOn() const;

    /// The errors since the last call.
    Flags<CommError> TakeErrors();

    /// One turn of a wait that dispatches nothing: serves every line and lets a few milliseconds pass.
    static void Idle();

private:
    struct ErrorCounts;

    void Serve();
    bool IsLineOn(int line) const;

    int m_descriptor = -1;
    std::unique_ptr<CDescriptorWatch> m_watch;
    std::unique_ptr<ErrorCounts> m_errorCounts;
    CommSettings m_settings;
    size_t m_receiveLimit = 0;
    size_t m_transmitLimit = 0;
    std::string m_received;
    std::string m_unsent;
    bool m_farEndGone = false;
    bool m_writeFailed = false;
};
