#pragma once

#include "platform/network/socket_address.h"
#include "platform/window/event_sources.h"

#include <deque>
#include <memory>
#include <span>
#include <vector>

/// A link opens with a Claim, a Call or a Datagram. The first two are answered with Yes, Busy or the link's end; after
/// the Yes to a Call it carries the session.
enum class LinkRecordType : uint8_t {
    Claim = 1,    ///< A name: does the station hold it as a unique one?
    Call = 2,     ///< The called name and the calling one.
    Datagram = 3, ///< The same two names and the data.
    Yes = 4,
    Busy = 5,
    Message = 6,
    HangUp = 7,
};

struct LinkRecord {
    LinkRecordType type;
    std::vector<uint8_t> bytes;
};

/// A TCP connection between two stations, which carries records: the type, a little-endian 16-bit length, the bytes.
/// Nothing blocks. `onChange` runs from the pumps whenever it has read or written, and may destroy it.
class CNetBiosLink {
public:
    using Handler = void (*)();

    /// A station that cannot be reached gives a link that ends.
    static std::unique_ptr<CNetBiosLink> Connect(uint32_t ownHost, SocketAddress peer, Handler onChange);

    CNetBiosLink(int descriptor, Handler onChange);
    CNetBiosLink(const CNetBiosLink&) = delete;
    CNetBiosLink& operator=(const CNetBiosLink&) = delete;
    ~CNetBiosLink();

    /// Returns the position in the stream at which the record ends.
    uint64_t Write(LinkRecordType type, std::span<const uint8_t> bytes = {});
    bool HasWritten(uint64_t position) const { return m_written >= position; }

    /// The oldest record that has come; null for none.
    LinkRecord* Peek() { return m_records.empty() ? nullptr : &m_records.front(); }
    void Pop();

    /// Whether nothing is left to take and nothing more will come.
    bool HasEnded() const { return m_ended && m_records.empty(); }

    /// Drops what comes from now on, and ends the stream behind what has been written.
    void Finish();

private:
    void Read();
    void SplitRecords();
    void Flush();
    void UpdateWatch();

    int m_descriptor;
    std::optional<CDescriptorWatch> m_watch;
    std::vector<uint8_t> m_input;
    std::deque<LinkRecord> m_records;
    std::vector<uint8_t> m_output;
    uint64_t m_queued = 0;
    uint64_t m_written = 0;
    bool m_ended = false;
    bool m_finished = false;
};

/// The station's port, at which the others open their links.
class CNetBiosListener {
public:
    /// Null when the address is not this machine's, or another process has it.
    static std::unique_ptr<CNetBiosListener> Open(SocketAddress address, std::function<void(int)> onAccept);

    CNetBiosListener(int descriptor, std::function<void(int)> onAccept);
    CNetBiosListener(const CNetBiosListener&) = delete;
    CNetBiosListener& operator=(const CNetBiosListener&) = delete;
    ~CNetBiosListener();

private:
    int m_descriptor;
    std::optional<CDescriptorWatch> m_watch;
};
