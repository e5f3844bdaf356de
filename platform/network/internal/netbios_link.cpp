/*
 * Carries typed records over non-blocking TCP, and listens for such connections. Write adds a
 * record to the output, which Flush sends as far as the socket takes it; Read collects bytes, from
 * which SplitRecords cuts whole records for Peek and Pop. UpdateWatch tells the descriptor watch
 * what to wait for, so a change to the records, the output or the end has to be followed by it.
 */
#include "platform/network/internal/netbios_link.h"

#include "platform/core/byte_order.h"
#include "platform/system/internal/peer_descriptors.h"

#include <cerrno>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kHeaderLength = 3;
constexpr size_t kReadSize = 32768;

/// With this many not taken, the sender has to wait.
constexpr size_t kMaxHeldRecords = 64;

// A station that was switched off is noticed after about a minute.
constexpr int kProbeAfterSeconds = 30;
// With the nine probes that Linux sends by default, silence is noticed after 30 + 9 * 4 = 66
// seconds.
constexpr int kProbeIntervalSeconds = 4;

void SetOption(int descriptor, int level, int name, int value)
{
    setsockopt(descriptor, level, name, &value, sizeof value);
}

int OpenDescriptor()
{
    return socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
}

/// `operation` is bind or connect.
bool Apply(int (*operation)(int, const sockaddr*, socklen_t), int descriptor, SocketAddress address)
{
    const sockaddr_in system{.sin_family = AF_INET, .sin_port = htons(address.port), .sin_addr = {htonl(address.host)}};
    return operation(descriptor, reinterpret_cast<const sockaddr*>(&system), sizeof system) == 0;
}

} // namespace

std::unique_ptr<CNetBiosLink> CNetBiosLink::Connect(uint32_t ownHost, SocketAddress peer, Handler onChange)
{
    const int descriptor = OpenDescriptor();
    // Port 0 lets the system choose one. A non-blocking connect normally reports EINPROGRESS and
    // finishes later; another failure leaves a link that has already ended.
    const bool started =
        Apply(bind, descriptor, {ownHost, 0}) && (Apply(connect, descriptor, peer) || errno == EINPROGRESS);
    auto link = std::make_unique<CNetBiosLink>(descriptor, onChange);
    link->m_ended = !started;
    link->UpdateWatch();
    return link;
}

CNetBiosLink::CNetBiosLink(int descriptor, Handler onChange) : m_descriptor(descriptor)
{
    NotePeerDescriptor(descriptor);
    SetOption(descriptor, IPPROTO_TCP, TCP_NODELAY, 1);
    SetOption(descriptor, SOL_SOCKET, SO_KEEPALIVE, 1);
    SetOption(descriptor, IPPROTO_TCP, TCP_KEEPIDLE, kProbeAfterSeconds);
    SetOption(descriptor, IPPROTO_TCP, TCP_KEEPINTVL, kProbeIntervalSeconds);
    m_watch.emplace(descriptor, CDescriptorWatch::Readable, [this, onChange](unsigned ready) {
        if (ready & (CDescriptorWatch::Readable | CDescriptorWatch::Failed))
            Read();
        Flush();
        onChange();
    });
}

CNetBiosLink::~CNetBiosLink()
{
    // The watch must go before the descriptor is closed, as the number may soon belong to
    // something else.
    m_watch.reset();
    ForgetPeerDescriptor(m_descriptor);
    close(m_descriptor);
}

uint64_t CNetBiosLink::Write(LinkRecordType type, std::span<const uint8_t> bytes)
{
    m_output.push_back(static_cast<uint8_t>(type));
    AppendLittleEndian(m_output, static_cast<uint16_t>(bytes.size()));
    m_output.insert(m_output.end(), bytes.begin(), bytes.end());
    Flush();
    // Headers count too: on a new link, a record of 5 bytes returns 8, and an empty one after it
    // 11. HasWritten compares this with what send has taken.
    return m_queued += kHeaderLength + bytes.size();
}

void CNetBiosLink::Pop()
{
    m_records.pop_front();
    // Taking a record may bring the queue below its limit, and reading starts again.
    UpdateWatch();
}

void CNetBiosLink::Finish()
{
    m_finished = true;
    m_records.clear();
    Flush();
}

// After Finish, bytes are still read, so that the peer's end is found, but they are dropped.
void CNetBiosLink::Read()
{
    uint8_t bytes[kReadSize];
    const ssize_t count = recv(m_descriptor, bytes, sizeof bytes, 0);
    if (count <= 0) {
        // Zero means that the peer has closed its side; EAGAIN only that nothing is there now.
        m_ended = count == 0 || errno != EAGAIN;
    } else if (!m_finished) {
        m_input.insert(m_input.end(), bytes, bytes + count);
        SplitRecords();
    }
}

void CNetBiosLink::SplitRecords()
{
    std::span<const uint8_t> rest = m_input;
    while (rest.size() >= kHeaderLength) {
        const size_t length = kHeaderLength + GetLittleEndian<uint16_t>(rest.subspan(1));
        if (rest.size() < length)
            break;
        m_records.push_back({LinkRecordType{rest[0]}, {rest.begin() + kHeaderLength, rest.begin() + length}});
        rest = rest.subspan(length);
    }
    // An incomplete record stays for the next Read: if 12 bytes begin with a record of 8, the last
    // 4 remain. `rest` looks into m_input, so nothing may be erased earlier.
    m_input.erase(m_input.begin(), m_input.end() - rest.size());
}

void CNetBiosLink::Flush()
{
    if (!m_output.empty()) {
        const ssize_t count = send(m_descriptor, m_output.data(), m_output.size(), MSG_NOSIGNAL);
        if (count > 0) {
            m_output.erase(m_output.begin(), m_output.begin() + count);
            m_written += count;
        } else if (errno != EAGAIN) {
            // The reading side finds the end, behind the peer's last records.
            m_output.clear();
            shutdown(m_descriptor, SHUT_RDWR);
        }
    }
    // Only the sending side closes, and not before the output is out; the peer's last records and
    // its end can still be read.
    if (m_finished && m_output.empty())
        shutdown(m_descriptor, SHUT_WR);
    UpdateWatch();
}

void CNetBiosLink::UpdateWatch()
{
    const unsigned reading = m_records.size() < kMaxHeldRecords ? CDescriptorWatch::Readable : 0u;
    const unsigned writing = m_output.empty() ? 0u : CDescriptorWatch::Writable;
    // An ended descriptor would otherwise stay readable and wake the pump again and again.
    m_watch->SetEvents(m_ended ? 0u : reading | writing);
}

std::unique_ptr<CNetBiosListener> CNetBiosListener::Open(SocketAddress address, std::function<void(int)> onAccept)
{
    const int descriptor = OpenDescriptor();
    auto listener = std::make_unique<CNetBiosListener>(descriptor, std::move(onAccept));
    // Has to come before bind to take effect.
    SetOption(descriptor, SOL_SOCKET, SO_REUSEADDR, 1);
    if (!Apply(bind, descriptor, address) || listen(descriptor, SOMAXCONN) != 0)
        return nullptr;
    return listener;
}

CNetBiosListener::CNetBiosListener(int descriptor, std::function<void(int)> onAccept) : m_descriptor(descriptor)
{
    m_watch.emplace(descriptor, CDescriptorWatch::Readable, [descriptor, onAccept](unsigned) {
        // The new descriptor passes to onAccept. On Linux it does not inherit O_NONBLOCK, hence
        // the flags.
        if (const int accepted = accept4(descriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC); accepted >= 0)
            onAccept(accepted);
    });
}

CNetBiosListener::~CNetBiosListener()
{
    m_watch.reset();
    close(m_descriptor);
}
