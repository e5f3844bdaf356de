/*
 * Drives a serial line through a non-blocking descriptor, with a byte queue in each direction.
 * Serve moves bytes between the queues and the driver; it runs from the descriptor watch and from
 * Read and Write, and it ends by telling the watch which events to wait for. Open closes the
 * previous line first and has to succeed before the other calls have a line to work on. Line
 * errors come from running counts in the driver, which TakeErrors compares with those it kept.
 */
#include "platform/system/serial_port.h"

#include "platform/core/clock.h"
#include "platform/core/text.h"
#include "platform/system/internal/peer_descriptors.h"
#include "platform/system/profile.h"
#include "platform/window/event_sources.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr std::string_view kNamePrefix = "COM";
constexpr int kPortCount = 8;
constexpr int kIdleMilliseconds = 5;

constexpr std::pair<uint32_t, speed_t> kSpeeds[] = {
    {300, B300},   {600, B600},   {1200, B1200},   {1800, B1800},   {2400, B2400},
    {4800, B4800}, {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600},
};

std::string GetDevicePath(std::string_view name)
{
    // "COM3" gives 3 and so /dev/ttyS2 by default. Another prefix, or a number outside 1 to 8,
    // gives an empty path, which open refuses with ENOENT.
    const int number = name.starts_with(kNamePrefix) ? ParseInt(name.substr(kNamePrefix.size())) : 0;
    if (number < 1 || number > kPortCount)
        return {};
    return CProfile().GetString("Ports", name, Format("/dev/ttyS%d", number - 1));
}

bool IsTemporary(int error)
{
    return error == EAGAIN || error == EINTR;
}

} // namespace

// Wraps the kernel's struct so that the class definition needs no more than a forward declaration.
struct CSerialPort::ErrorCounts : serial_icounter_struct {};

CSerialPort::CSerialPort() : m_errorCounts(std::make_unique<ErrorCounts>()) {}

CSerialPort::~CSerialPort()
{
    Close();
}

CSerialPort::OpenResult CSerialPort::Open(std::string_view name, size_t receiveQueue, size_t transmitQueue)
{
    Close();
    const int descriptor = open(GetDevicePath(name).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == EBUSY)
            return OpenResult::InUse;
        return errno == ENOENT || errno == ENXIO || errno == ENODEV ? OpenResult::NoSuchDevice : OpenResult::Failed;
    }

    // A device file without hardware behind it opens, but has no settings.
    termios line{};
    const bool exists = tcgetattr(descriptor, &line) == 0;
    // The lock belongs to this opening of the device, so a second Open of it gets InUse, even
    // within the same process, until close releases the lock.
    if (!exists || flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return exists ? OpenResult::InUse : OpenResult::NoSuchDevice;
    }
    cfmakeraw(&line);
    // cfmakeraw has already chosen 8 bits without parity. CLOCAL makes the driver ignore the
    // carrier, and CREAD turns the receiver on. The speed stays as it was found until Configure
    // sets one.
    line.c_cflag = (line.c_cflag & ~CSTOPB) | CLOCAL | CREAD;
    tcsetattr(descriptor, TCSANOW, &line);

    m_descriptor = descriptor;
    NotePeerDescriptor(descriptor);
    m_receiveLimit = receiveQueue;
    m_transmitLimit = transmitQueue;
    m_farEndGone = false;
    m_watch = std::make_unique<CDescriptorWatch>(descriptor, CDescriptorWatch::Readable, [this](unsigned) { Serve(); });
    // Takes the driver's present counts as the starting point, so that errors from before the
    // opening are not reported.
    TakeErrors();
    return OpenResult::Opened;
}

bool CSerialPort::Close()
{
    if (!IsOpen())
        return true;
    // Closing would otherwise block on bytes that flow control holds back.
    FlushUnsent();
    // The watch goes before the descriptor, whose number the system may hand out again once it is
    // closed.
    m_watch.reset();
    m_received.clear();
    ForgetPeerDescriptor(m_descriptor);
    return close(std::exchange(m_descriptor, -1)) == 0;
}

bool CSerialPort::Configure(const CommSettings& settings)
{
    const auto speed = std::ranges::find(kSpeeds, settings.speed, &std::pair<uint32_t, speed_t>::first);
    termios line{};
    if (speed == std::end(kSpeeds) || tcgetattr(m_descriptor, &line) != 0)
        return false;
    cfsetspeed(&line, speed->second);
    line.c_iflag = settings.xonXoff ? line.c_iflag | IXON | IXOFF : line.c_iflag & ~(IXON | IXOFF);
    line.c_cflag = settings.rtsCts ? line.c_cflag | CRTSCTS : line.c_cflag & ~CRTSCTS;
    if (tcsetattr(m_descriptor, TCSANOW, &line) != 0)
        return false;
    // Kept only after the driver has accepted the change, so GetSettings does not show a refused
    // one.
    m_settings = settings;
    return true;
}

std::string CSerialPort::Read(size_t most)
{
    Serve();
    const std::string bytes = m_received.substr(0, most);
    m_received.erase(0, bytes.size());
    return bytes;
}

size_t CSerialPort::Write(std::string_view bytes)
{
    // With a limit of 1024 and 1000 bytes waiting, 24 of 100 new bytes are taken. The result
    // counts what was queued, not what has been sent.
    bytes = bytes.substr(0, m_transmitLimit - m_unsent.size());
    m_unsent += bytes;
    Serve();
    return bytes.size();
}

size_t CSerialPort::GetUnsentCount() const
{
    int inDriver = 0;
    ioctl(m_descriptor, TIOCOUTQ, &inDriver);
    return m_unsent.size() + inDriver;
}

bool CSerialPort::FlushReceived()
{
    m_received.clear();
    return tcflush(m_descriptor, TCIFLUSH) == 0;
}

bool CSerialPort::FlushUnsent()
{
    m_unsent.clear();
    // On a pseudo-terminal a flush would take away what has been delivered but not read yet.
    return GetUnsentCount() == 0 || tcflush(m_descriptor, TCOFLUSH) == 0;
}

void CSerialPort::SetDtr(bool on)
{
    const int line = TIOCM_DTR;
    ioctl(m_descriptor, on ? TIOCMBIS : TIOCMBIC, &line);
}

void CSerialPort::SetRts(bool on)
{
    const int line = TIOCM_RTS;
    ioctl(m_descriptor, on ? TIOCMBIS : TIOCMBIC, &line);
}

bool CSerialPort::IsCarrierOn() const
{
    return IsLineOn(TIOCM_CAR);
}

bool CSerialPort::IsCtsOn() const
{
    return IsLineOn(TIOCM_CTS);
}

Flags<CommError> CSerialPort::TakeErrors()
{
    // Starts as a copy of the last counts, so a device that lacks this ioctl shows no difference
    // and no line error. A count that went from 3 to 5 sets its flag once.
    ErrorCounts now = *m_errorCounts;
    ioctl(m_descriptor, TIOCGICOUNT, &now);
    const ErrorCounts before = std::exchange(*m_errorCounts, now);

    Flags<CommError> errors;
    errors.Set(CommError::Break, now.brk != before.brk);
    errors.Set(CommError::Framing, now.frame != before.frame);
    errors.Set(CommError::Overrun, now.overrun != before.overrun);
    errors.Set(CommError::Parity, now.parity != before.parity);
    errors.Set(CommError::RxOverflow, now.buf_overrun != before.buf_overrun);
    errors.Set(CommError::Io, std::exchange(m_writeFailed, false));
    return errors;
}

void CSerialPort::Idle()
{
    ServeEventSources(IsTestClockActive() ? 0 : kIdleMilliseconds);
    NoteIdleWait();
}

void CSerialPort::Serve()
{
    if (!IsOpen())
        return;

    if (!m_unsent.empty()) {
        const ssize_t written = write(m_descriptor, m_unsent.data(), m_unsent.size());
        const bool failed = written < 0 && !IsTemporary(errno);
        m_writeFailed |= failed;
        // A lasting failure drops the whole queue, which would otherwise be tried again forever,
        // and TakeErrors reports it as Io. A temporary one has written at -1, so nothing is
        // erased.
        m_unsent.erase(0, failed ? m_unsent.size() : std::max<ssize_t>(written, 0));
    }

    char buffer[4096];
    // Stops at the limit and leaves the rest in the driver. With a limit of 10000 and 9000 bytes
    // held, the next read asks for 1000.
    while (!m_farEndGone && m_received.size() < m_receiveLimit) {
        const ssize_t got = read(m_descriptor, buffer, std::min(sizeof buffer, m_receiveLimit - m_received.size()));
        if (got <= 0) {
            // End of file or a lasting error stops all reading until the next Open.
            m_farEndGone = got == 0 || !IsTemporary(errno);
            break;
        }
        m_received.append(buffer, got);
    }

    unsigned wanted = 0;
    if (!m_farEndGone && m_received.size() < m_receiveLimit)
        wanted |= CDescriptorWatch::Readable;
    // A line can usually take more bytes, so watching for that with an empty queue would keep
    // waking the wait for nothing.
    if (!m_unsent.empty())
        wanted |= CDescriptorWatch::Writable;
    m_watch->SetEvents(wanted);
}

bool CSerialPort::IsLineOn(int line) const
{
    int lines = 0;
    if (ioctl(m_descriptor, TIOCMGET, &lines) == 0)
        return lines & line;
    // Reached when the device has no modem lines to ask. With no events requested, poll reports
    // only a hang-up or an error, so 0 means that the far end is open. It also skips a descriptor
    // of -1 and gives 0, hence the test of IsOpen.
    pollfd state{m_descriptor, 0, 0};
    return IsOpen() && poll(&state, 1, 0) == 0;
}
