/*
 * Gives the program numbered, non-blocking TCP sockets over the system's descriptors, and posts to
 * a window when one has something to accept, read or close. Each number leads to an object that
 * owns the descriptor and, once a window is selected, a watch on it. A report turns the watch off,
 * and the next Accept or Receive turns it on again, so that a busy socket does not flood the
 * message queue. OpenSocket needs a successful WSAStartup first, and the WSACleanup that matches
 * the last of these closes whatever is still open.
 */
#include "platform/network/socket.h"

#include "platform/core/diagnostics.h"
#include "platform/system/internal/peer_descriptors.h"
#include "platform/window/event_sources.h"
#include "platform/window/message.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <map>
#include <utility>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

constexpr uint16_t kSocketsVersion = 0x0101;

/// The system would go on for minutes, with the program frozen.
constexpr int kConnectTimeoutMs = 30'000;
/// Reads found by a look before a stream is again presumed to run ahead of its reader.
constexpr int kReadsBeforePresuming = 8;

int GetOption(int descriptor, int name)
{
    // Stays 0 if the call fails, so an unknown socket counts as not listening and has buffers of
    // size 0.
    int value = 0;
    socklen_t size = sizeof value;
    getsockopt(descriptor, SOL_SOCKET, name, &value, &size);
    return value;
}

void EnableOption(int descriptor, int level, int name)
{
    const int on = 1;
    setsockopt(descriptor, level, name, &on, sizeof on);
}

/// An open socket and what it reports to its window.
class CSocket {
public:
    CSocket(SOCKET number, int descriptor) : m_number(number), m_descriptor(descriptor)
    {
        NotePeerDescriptor(descriptor);
    }
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;

    ~CSocket()
    {
        // The watch has to go while the descriptor is still open: once closed, its number may be
        // given to another file.
        m_watch.reset();
        ForgetPeerDescriptor(m_descriptor);
        close(m_descriptor);
    }

    int GetDescriptor() const { return m_descriptor; }

    void Select(HWND window, UINT message, int events)
    {
        m_window = window;
        m_message = message;
        m_events = events;
        m_watch.emplace(m_descriptor, CDescriptorWatch::Readable, [this](unsigned ready) { OnReady(ready); });
    }

    void Rearm()
    {
        // The end of a stream stays readable for good, so a watch turned on after FD_CLOSE would
        // keep firing.
        if (m_watch && !m_closeReported)
            m_watch->SetEvents(CDescriptorWatch::Readable);
    }

    /// After a Receive. While a stream runs ahead of its reader, its next bytes are in by its next turn, and a look
    /// for them would only find them there; a read that finds none ends that for a while.
    void NoteReceived(bool gotBytes)
    {
        // Only a presumption that proved wrong sets the count back to 8. The next eight reads that
        // get bytes bring it down to 0, and after the eighth the stream is presumed readable
        // again.
        if (!gotBytes && std::exchange(m_presumed, false))
            m_readsBeforePresuming = kReadsBeforePresuming;
        else if (gotBytes && m_readsBeforePresuming > 0)
            --m_readsBeforePresuming;
        if (!m_watch || m_closeReported)
            return;
        m_presumed = gotBytes && m_readsBeforePresuming == 0;
        if (m_presumed)
            m_watch->PresumeReadable();
        else
            m_watch->SetEvents(CDescriptorWatch::Readable);
    }

private:
    void OnReady(unsigned ready)
    {
        // Comes first because a listener has no bytes to peek at: recv would fail on it, and that
        // would pass for a close.
        if (m_events & FD_ACCEPT)
            return Report(FD_ACCEPT, 0);
        if (!(ready & CDescriptorWatch::Failed))
            return Report(FD_READ, 0);

        // Bytes that came before the end are read before it is told.
        uint8_t next = 0;
        // Peeking leaves the byte in place for Receive. A count of 0 is an orderly end and is told
        // with error 0, while EAGAIN means neither bytes nor an end, so nothing is reported.
        const ssize_t count = recv(m_descriptor, &next, 1, MSG_PEEK);
        if (count > 0) {
            Report(FD_READ, 0);
        } else if (count == 0 || errno != EAGAIN) {
            m_closeReported = true;
            Report(FD_CLOSE, count == 0 ? 0 : ToSocketError(errno));
        }
    }

    void Report(int event, int error)
    {
        // Happens even if the window did not ask for this event; the watch then stays off until
        // the next Accept or Receive.
        m_watch->SetEvents(0);
        if (m_events & event)
            PostMessage(m_window, m_message, m_number, PackPair(event, error));
    }

    SOCKET m_number;
    int m_descriptor;
    HWND m_window = kNoWindow;
    UINT m_message = 0;
    int m_events = 0;
    bool m_closeReported = false;
    bool m_presumed = false;
    // Starts at the full count, so a new stream has to deliver eight times before it is presumed
    // to run ahead.
    int m_readsBeforePresuming = kReadsBeforePresuming;
    std::optional<CDescriptorWatch> m_watch;
};

struct Sockets {
    // Calls of WSAStartup that no WSACleanup has matched yet.
    int users = 0;
    SOCKET lastNumber = kNoSocket;
    // The elements of a map never move, which the watches rely on, as their callbacks hold a
    // pointer to the socket.
    std::map<SOCKET, CSocket> open;

    /// Held in reserve for turning a caller away.
    int spareDescriptor = -1;
};

Sockets& GetSockets()
{
    // Never destroyed: static objects of any folder may close a socket as the program ends.
    static Sockets& sockets = *new Sockets;
    return sockets;
}

CSocket* Find(SOCKET socket)
{
    const auto found = GetSockets().open.find(socket);
    return found == GetSockets().open.end() ? nullptr : &found->second;
}

/// For an unknown socket, one on which every system call fails.
int GetDescriptor(SOCKET socket)
{
    const CSocket* found = Find(socket);
    return found ? found->GetDescriptor() : -1;
}

void Rearm(SOCKET socket)
{
    if (CSocket* found = Find(socket))
        found->Rearm();
}

/// Keeps the error of a system call that has failed.
bool Check(ssize_t result)
{
    if (result < 0)
        WSASetLastError(ToSocketError(errno));
    return result >= 0;
}

// A count of 0 is a success; from a receive it means that the partner has finished sending.
std::optional<size_t> CheckCount(ssize_t result)
{
    return Check(result) ? std::optional<size_t>(result) : std::nullopt;
}

// Takes over the descriptor, or the -1 of a failed call. If no number is left it closes the
// descriptor, so the caller never has to.
SOCKET Adopt(int descriptor)
{
    if (!Check(descriptor))
        return kNoSocket;
    Sockets& sockets = GetSockets();
    if (sockets.open.size() == std::numeric_limits<SOCKET>::max()) {
        close(descriptor);
        WSASetLastError(WSAEMFILE);
        return kNoSocket;
    }
    // Goes on from the last number given out, so that of a socket just closed is not reused at
    // once. After 4, with 5 still open, comes 6.
    do
        ++sockets.lastNumber;
    while (sockets.lastNumber == kNoSocket || sockets.open.contains(sockets.lastNumber));

    // Small sends go out at once instead of waiting until earlier ones have been acknowledged.
    EnableOption(descriptor, IPPROTO_TCP, TCP_NODELAY);
    sockets.open.try_emplace(sockets.lastNumber, sockets.lastNumber, descriptor);
    return sockets.lastNumber;
}

sockaddr_in ToSystemAddress(SocketAddress address)
{
    return {.sin_family = AF_INET, .sin_port = htons(address.port), .sin_addr = {htonl(address.host)}};
}

int OpenSpareDescriptor()
{
    return open("/dev/null", O_RDONLY | O_CLOEXEC);
}

/// Left in the backlog, the caller would be reported again without end.
void TurnCallerAway(int listener)
{
    int& spare = GetSockets().spareDescriptor;
    // This frees one slot in the process's full table, which accept4 needs to take the caller off
    // the backlog. Closing the caller frees it again for the new spare.
    close(spare);
    close(accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
    spare = OpenSpareDescriptor();
}

// An error on the descriptor counts as ready too, so true does not yet mean that a connection
// stands. A signal starts the wait over with the full time.
bool PollWritable(int descriptor, int milliseconds)
{
    pollfd wanted{.fd = descriptor, .events = POLLOUT};
    int ready = 0;
    do
        ready = poll(&wanted, 1, milliseconds);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

} // namespace

int WSAStartup(uint16_t version, WSADATA& data)
{
    // Filled in even when the version is refused, so the caller can see which one there is.
    data = {kSocketsVersion, kSocketsVersion};
    if (version != kSocketsVersion)
        return WSAVERNOTSUPPORTED;
    if (GetSockets().users++ == 0)
        GetSockets().spareDescriptor = OpenSpareDescriptor();
    return 0;
}

void WSACleanup()
{
    Sockets& sockets = GetSockets();
    if (sockets.users == 0 || --sockets.users > 0)
        return;
    // Each socket's destructor ends its watch and closes its descriptor.
    sockets.open.clear();
    close(sockets.spareDescriptor);
}

SOCKET OpenSocket()
{
    if (GetSockets().users == 0) {
        WSASetLastError(WSANOTINITIALISED);
        return kNoSocket;
    }
    return Adopt(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
}

void CloseSocket(SOCKET socket)
{
    GetSockets().open.erase(socket);
}

bool Bind(SOCKET socket, SocketAddress address)
{
    // Without this a server could not start again while its old connections linger.
    EnableOption(GetDescriptor(socket), SOL_SOCKET, SO_REUSEADDR);
    const sockaddr_in local = ToSystemAddress(address);
    return Check(bind(GetDescriptor(socket), reinterpret_cast<const sockaddr*>(&local), sizeof local));
}

bool Listen(SOCKET socket, int backlog)
{
    return Check(listen(GetDescriptor(socket), backlog));
}

bool IsListening(SOCKET socket)
{
    return GetOption(GetDescriptor(socket), SO_ACCEPTCONN) != 0;
}

SOCKET Accept(SOCKET listener)
{
    // Done whether or not the accept succeeds, as otherwise no later caller would be reported.
    Rearm(listener);
    // An accepted socket does not inherit these flags from the listener on Linux.
    const int descriptor = accept4(GetDescriptor(listener), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (!Check(descriptor)) {
        if (WSAGetLastError() == WSAEMFILE)
            TurnCallerAway(GetDescriptor(listener));
        return kNoSocket;
    }
    return Adopt(descriptor);
}

bool Connect(SOCKET socket, SocketAddress address)
{
    const int descriptor = GetDescriptor(socket);
    const sockaddr_in peer = ToSystemAddress(address);
    int error = connect(descriptor, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0 ? 0 : errno;
    // Being in progress is normal for a non-blocking socket. Once it is writable the attempt is
    // decided, and SO_ERROR holds 0 or the reason for the failure.
    if (error == EINPROGRESS)
        error = PollWritable(descriptor, kConnectTimeoutMs) ? GetOption(descriptor, SO_ERROR) : ETIMEDOUT;
    if (error != 0)
        WSASetLastError(ToSocketError(error));
    return error == 0;
}

std::optional<size_t> Receive(SOCKET socket, std::span<uint8_t> room)
{
    const std::optional<size_t> count = CheckCount(recv(GetDescriptor(socket), room.data(), room.size(), 0));
    // An empty optional compares less than 0, so a failed read counts as one without bytes, just
    // like the end of the stream.
    if (CSocket* found = Find(socket))
        found->NoteReceived(count > 0u);
    return count;
}

std::optional<size_t> Send(SOCKET socket, std::span<const uint8_t> bytes)
{
    // May take fewer bytes than given. MSG_NOSIGNAL turns a send to a closed connection into an
    // error, where SIGPIPE would end the program.
    return CheckCount(send(GetDescriptor(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL));
}

// Sends the pieces in order with one system call and without joining them first. The count runs
// across them: with pieces of 4 and 100 bytes, 60 means the first and 56 bytes of the second.
std::optional<size_t> Send(SOCKET socket, std::span<const std::span<const uint8_t>> pieces)
{
    std::array<iovec, kMostSendPieces> vectors{};
    VT_ASSERT(pieces.size() <= vectors.size());
    const size_t count = std::min(pieces.size(), vectors.size());
    for (size_t i = 0; i < count; ++i)
        vectors[i] = {const_cast<uint8_t*>(pieces[i].data()), pieces[i].size()};
    msghdr message{};
    message.msg_iov = vectors.data();
    message.msg_iovlen = count;
    return CheckCount(sendmsg(GetDescriptor(socket), &message, MSG_NOSIGNAL));
}

void WaitUntilWritable(SOCKET socket, int milliseconds)
{
    // Returns the same way when the time runs out, so the next Send shows whether there is room.
    PollWritable(GetDescriptor(socket), milliseconds);
}

int GetReceiveBufferSize(SOCKET socket)
{
    return GetOption(GetDescriptor(socket), SO_RCVBUF);
}

int GetSendBufferSize(SOCKET socket)
{
    return GetOption(GetDescriptor(socket), SO_SNDBUF);
}

bool WSAAsyncSelect(SOCKET socket, HWND window, UINT message, int events)
{
    CSocket* found = Find(socket);
    if (!found) {
        WSASetLastError(WSAENOTSOCK);
        return false;
    }
    // A further call replaces the window, message and events of the one before.
    found->Select(window, message, events);
    return true;
}
