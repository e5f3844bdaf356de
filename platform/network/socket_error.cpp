/*
 * Keeps the last socket error and translates the system's error numbers by a linear search of a
 * table.
 */
#include "platform/network/socket_error.h"

#include <cerrno>

namespace {

// One for the whole process, not one per thread. Reading it does not clear it.
int g_lastError = 0;

constexpr struct {
    int system;
    int socket;
} kErrors[] = {
    {EBADF, WSAENOTSOCK},
    {EACCES, WSAEACCES},
    {EMFILE, WSAEMFILE},
    {ENFILE, WSAEMFILE},
    {EAGAIN, WSAEWOULDBLOCK},
    {EADDRINUSE, WSAEADDRINUSE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
    {ENETUNREACH, WSAENETUNREACH},
    {ECONNABORTED, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET},
    {ENOBUFS, WSAENOBUFS},
    {ENOMEM, WSAENOBUFS},
    {ENOTCONN, WSAENOTCONN},
    {EPIPE, WSAESHUTDOWN},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNREFUSED, WSAECONNREFUSED},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
};

} // namespace

int WSAGetLastError()
{
    return g_lastError;
}

void WSASetLastError(int error)
{
    g_lastError = error;
}

int ToSocketError(int systemError)
{
    for (const auto& [system, socket] : kErrors) {
        if (system == systemError)
            return socket;
    }
    // Any number not in the table ends here, even 0, so translate only after a failure.
    return WSAENETDOWN;
}
