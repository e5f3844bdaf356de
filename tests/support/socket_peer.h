#pragma once

#include "platform/window/event_sources.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

constexpr uint16_t kServerPort = 1456;

/// The far end of a TCP connection, made of nothing of ours: it writes and reads literal bytes.
class CSocketPeer {
public:
    /// Calls a server.
    explicit CSocketPeer(const std::string& address, uint16_t port = kServerPort);
    explicit CSocketPeer(int descriptor);
    ~CSocketPeer() { Close(); }
    CSocketPeer(const CSocketPeer&) = delete;
    CSocketPeer& operator=(const CSocketPeer&) = delete;

    void Write(std::span<const uint8_t> bytes);
    void WriteHex(std::string_view hex);

    /// Pumps until that many bytes have come, or the stream has ended.
    std::vector<uint8_t> Read(size_t count);
    std::string ReadHex(size_t count);

    /// What has come so far, without waiting.
    std::string ReadWaitingHex();

    /// Pumps until the other side has closed; false if it does not, or sends something first.
    bool SeesClose();

    void Close();

    /// Closes the way a crashed machine's successor would.
    void Reset();

private:
    /// False once the stream has ended.
    bool ReadWaiting(std::vector<uint8_t>& bytes, size_t limit);

    int m_descriptor;
};

/// Listens at a loopback address of its own and takes callers from within any pump.
class CPeerListener {
public:
    /// `greeting` is written to each caller at once, in hex.
    explicit CPeerListener(std::string greeting = {}, uint16_t port = kServerPort);
    ~CPeerListener();
    CPeerListener(const CPeerListener&) = delete;
    CPeerListener& operator=(const CPeerListener&) = delete;

    const std::string& GetAddress() const { return m_address; }
    void SetGreeting(std::string greeting) { m_greeting = std::move(greeting); }

    /// Has each caller's connection closed right after the greeting.
    void CloseAfterGreeting() { m_closeAfterGreeting = true; }

    /// Pumps until that caller has been taken.
    CSocketPeer& GetPeer(size_t index = 0);

private:
    void Accept();

    std::string m_address;
    std::string m_greeting;
    bool m_closeAfterGreeting = false;
    int m_descriptor;
    std::unique_ptr<CDescriptorWatch> m_watch;
    std::vector<std::unique_ptr<CSocketPeer>> m_peers;
};
