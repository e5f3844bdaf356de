#pragma once

// TCP sockets that report to a window. Only Connect and WaitUntilWritable block. A call that fails leaves its reason
// for WSAGetLastError.

#include "platform/network/socket_address.h"
#include "platform/network/socket_error.h"
#include "platform/window/handle.h"

#include <span>

/// The layer's own number for a socket. The system reuses a descriptor at once, so that an event still in the queue
/// would reach the next connection; these come round only after 65535 others.
using SOCKET = uint16_t;
constexpr SOCKET kNoSocket = 0;

/// A version has its major number in the low byte.
struct WSADATA {
    uint16_t wVersion = 0;
    uint16_t wHighVersion = 0;
};

/// Counts a user of the sockets. Returns 0 or the error.
int WSAStartup(uint16_t version, WSADATA& data);

/// Counts one less. What the last user has left open is closed.
void WSACleanup();

SOCKET OpenSocket();
void CloseSocket(SOCKET socket);

bool Bind(SOCKET socket, SocketAddress address);
bool Listen(SOCKET socket, int backlog);
bool IsListening(SOCKET socket);

/// A caller for whom there is no descriptor left is turned away.
SOCKET Accept(SOCKET listener);

bool Connect(SOCKET socket, SocketAddress address);

/// The number of bytes received, 0 at the end of the stream.
std::optional<size_t> Receive(SOCKET socket, std::span<uint8_t> room);

/// The number of bytes taken.
std::optional<size_t> Send(SOCKET socket, std::span<const uint8_t> bytes);
inline constexpr size_t kMostSendPieces = 8;
/// The pieces go in order, as one piece would: the number is of bytes taken from all of them. At most kMostSendPieces.
std::optional<size_t> Send(SOCKET socket, std::span<const std::span<const uint8_t>> pieces);

/// Waits in real time and serves nothing meanwhile.
void WaitUntilWritable(SOCKET socket, int milliseconds);

int GetReceiveBufferSize(SOCKET socket);
int GetSendBufferSize(SOCKET socket);

constexpr int FD_READ = 0x01;   ///< Posted once, and again only after a Receive.
constexpr int FD_ACCEPT = 0x08; ///< Posted once, and again only after an Accept.
constexpr int FD_CLOSE = 0x20;  ///< Posted once, when the last byte has been received.

/// Has `message` posted for each of the events, with wParam the socket and lParam the pair (event, error).
bool WSAAsyncSelect(SOCKET socket, HWND window, UINT message, int events);
