// bare-socket: prints the bytes per second at which 64 MB cross a loopback TCP connection between two processes in
// 4096-byte chunks, each acknowledged, with two in flight. That is the measure for Vantrell's transfers.

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kChunk = 4096;
// A whole number of chunks, 16384, so both loops end exactly at the total.
constexpr size_t kTotal = size_t{64} << 20;
constexpr int kInFlight = 2;
constexpr char kAcknowledgement = 'A';

bool WriteAll(int socket, const char* bytes, size_t length)
{
    while (length > 0) {
        // send may take only part, so the loop goes on with the rest. MSG_NOSIGNAL turns a closed
        // peer into an error instead of a signal that ends the process.
        const ssize_t written = send(socket, bytes, length, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

bool ReadAll(int socket, char* bytes, size_t length)
{
    while (length > 0) {
        const ssize_t read = recv(socket, bytes, length, 0);
        // 0 means that the peer closed before all bytes came, which counts as failure.
        if (read <= 0)
            return false;
        bytes += read;
        length -= static_cast<size_t>(read);
    }
    return true;
}

int Connected(int socket)
{
    const int on = 1;
    // Without this, small writes such as the one-byte acknowledgements could be held back and slow
    // the exchange.
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return socket;
}

/// Acknowledges each chunk as it has come whole.
int Receive(int socket)
{
    std::vector<char> chunk(kChunk);
    for (size_t received = 0; received < kTotal; received += kChunk) {
        if (!ReadAll(socket, chunk.data(), kChunk) || !WriteAll(socket, &kAcknowledgement, 1))
            return 1;
    }
    return 0;
}

bool Send(int socket)
{
    const std::vector<char> chunk(kChunk, 'x');
    size_t sent = 0;
    size_t acknowledged = 0;
    char acknowledgement = 0;
    while (acknowledged < kTotal) {
        // Two chunks go out, 8192 bytes, then each acknowledgement makes room for one more. The
        // outer loop ends with the last acknowledgement, so the measured time runs until the
        // receiver has everything.
        while (sent < kTotal && sent - acknowledged < kInFlight * kChunk) {
            if (!WriteAll(socket, chunk.data(), kChunk))
                return false;
            sent += kChunk;
        }
        if (!ReadAll(socket, &acknowledgement, 1))
            return false;
        acknowledged += kChunk;
    }
    return true;
}

} // namespace

int main()
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 lets the system choose a free one, and getsockname writes it back into address for
    // connect. Listening before the fork means that connect can succeed before the child accepts.
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 1;

    const pid_t receiver = fork();
    if (receiver == 0) {
        const int socket = accept(listener, nullptr, nullptr);
        // The exit status carries the receiver's result to waitpid.
        _exit(socket < 0 ? 1 : Receive(Connected(socket)));
    }
    close(listener);
    const int sender = Connected(socket(AF_INET, SOCK_STREAM, 0));
    if (connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return 1;

    // Setting up the connection is not timed.
    const auto start = std::chrono::steady_clock::now();
    const bool sent = Send(sender);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    // Closing first ends a receiver that still waits for data after a failed Send; waitpid would
    // otherwise hang.
    close(sender);
    int status = 0;
    waitpid(receiver, &status, 0);
    if (!sent || status != 0)
        return 1;
    std::printf("%.0f\n", kTotal / seconds.count());
}
