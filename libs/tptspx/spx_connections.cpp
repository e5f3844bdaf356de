/*
 * Runs SPX connections over shared request blocks. Send cuts a framed message into packets and
 * queues them, and SendQueuedPackets hands them to the driver, pausing between segments until the
 * last packet is done. In the other direction OnReceived finds the connection's entry, and OnData
 * gathers packets until a frame is whole and reports it. A connection that fails or is ended by
 * the partner goes through the notify window's queue to OnEnding, which removes the entry and
 * reports the hang-up. Blocks are looked up again by id after a wait, because handlers run
 * meanwhile and may release them.
 */
#include "libs/tptspx/spx_connections.h"

#include "libs/frame/message_frame.h"
#include "libs/tptmgr/buffers.h"
#include "libs/tptmgr/registrants.h"
#include "libs/tptres/message_ids.h"
#include "libs/tptspx/waiting.h"
#include "platform/core/byte_order.h"
#include "platform/core/clock.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// Counts the connections of all registrations together, since they share one map.
constexpr size_t kMaxConnections = 250;
constexpr size_t kSendPacketSize = 512;
constexpr int kCallSeconds = 15;
constexpr int64_t kLongestPauseMs = 5000;
constexpr size_t kLengthFieldSize = 4;

void SetLastErrorFor(IpxCode code)
{
    if (code == IpxCode::Terminated || code == IpxCode::NoAnswer)
        TptSetLastErr(TptError::ConnectionLost);
    else if (code == IpxCode::InvalidConnection || code == IpxCode::BadSocket)
        TptSetLastErr(TptError::InvalidConnection);
}

/// The field counts itself and the message, but not the end mark.
size_t ReadLengthField(std::span<const uint8_t> frame)
{
    return ReadLittleEndian(frame.first(kLengthFieldSize));
}

} // namespace

bool NoteReceiveFailure(IpxCode code)
{
    SetLastErrorFor(code);
    // NoAnswer sets the last error but is not listed here: it ends one connection, while the block
    // can go on listening for the others on the socket.
    return code == IpxCode::Terminated || code == IpxCode::InvalidConnection || code == IpxCode::BadSocket;
}

// Must be given at least one packet's worth, because Send divides by the result. 6144 bytes make
// 12 packets.
size_t CSpxConnections::SetSegmentSize(size_t bytes)
{
    return m_packetsPerSegment = bytes / kSendPacketSize;
}

void CSpxConnections::PostReceives(int slot, uint16_t socket, int count)
{
    for (int i = 0; i < count; ++i)
        SPXListenForSequencedPacket(m_blocks.Add(slot, BlockCommand::SpxListen, socket, "rcv", kSpxReceiveSize));
}

void CSpxConnections::Listen(int slot, uint16_t socket)
{
    SPXListenForConnection(m_watchdog, m_blocks.Add(slot, BlockCommand::SpxListenForConnection, socket, "listen"));
}

HCONNECTION CSpxConnections::Call(int slot, uint16_t socket, const IPXAddress& server)
{
    const int rgstIdx = m_frame.FindUpper(slot);
    // Pack yields the address as separate bytes, and std::apply hands them to the message text as
    // one argument each.
    const auto format = [&](auto... bytes) {
        return Format(m_frame.LoadMessage(TptMessage::kCallingAddress), bytes...);
    };
    const std::string text = std::apply(format, server.Pack());
    m_frame.Log(slot, "%s", text);
    ShowProgress(rgstIdx, text);

    tagXECB* block = &m_blocks.Add(slot, BlockCommand::SpxEstablish, socket, "call");
    block->header.destination = server;
    HCONNECTION connection = 0;
    if (SPXEstablishConnection(m_watchdog, connection, *block) != IpxCode::Success) {
        m_blocks.Release(*block);
        TptSetLastErr(TptError::Failed);
        return 0;
    }

    // The block goes with the registration, which may end during the wait.
    const BlockId id = block->id;
    // Ends early when the driver is done with the block or the block is gone. The lookup refreshes
    // the pointer each time, so the old one is not used after a release.
    HourGlassWait(rgstIdx, kCallSeconds, [&] { return !(block = m_blocks.Find(id)) || !block->inUse; });
    if (!block)
        return 0;
    // After a time-out the driver may still hold the block, so it is cancelled before its code is
    // read and it is released.
    IPXCancelEvent(*block);
    const IpxCode code = block->completionCode;
    m_blocks.Release(*block);
    if (code != IpxCode::Success) {
        m_frame.Detail(slot, "call:rc=0x%x", code);
        return 0;
    }
    return AddConnection(slot, socket, connection) ? connection : 0;
}

// False for a handle that is already listed, and for one too many, which is hung up at once so
// that the partner is not left connected to nobody.
bool CSpxConnections::AddConnection(int slot, uint16_t socket, HCONNECTION connection)
{
    if (m_connections.size() < kMaxConnections)
        return m_connections.emplace(connection, tagSPXCB{slot}).second;
    TptSetLastErr(TptError::Failed);
    Hangup(slot, socket, connection);
    return false;
}

// Returns once the packets are handed over, not when they have arrived; OnSent reports that later.
// The pauses run handlers, so the registration is compared before and after, and false can also
// mean that it ended after some packets had gone.
bool CSpxConnections::Send(int slot, uint16_t socket, HCONNECTION connection, std::span<const uint8_t> message,
                           void* bracket)
{
    const int rgstIdx = m_frame.FindUpper(slot);
    const std::vector<uint8_t> frame = MakeMessageFrame(message);
    size_t number = 0;
    for (std::span<const uint8_t> rest = frame; !rest.empty();) {
        const std::span<const uint8_t> data = rest.first(std::min(rest.size(), kSendPacketSize));
        rest = rest.subspan(data.size());
        const size_t placeInSegment = ++number % m_packetsPerSegment;

        tagXECB& block = m_blocks.Add(slot, BlockCommand::SpxSend, socket, "snd", data.size());
        block.data.assign(data.begin(), data.end());
        // Only the last packet carries the caller's bracket, so it comes back when the end of the
        // message is done.
        if (rest.empty())
            block.lpBracket = bracket;
        // The count starts at 1, so with 12 packets per segment the first segment is one short:
        // packet 11 has place 11 and ends it, packet 12 has place 0 and starts the next, which
        // ends with packet 23. The message's last packet is marked wherever it falls.
        if (rest.empty() || placeInSegment == m_packetsPerSegment - 1)
            block.header.connectionControl = kSpxEndOfMessage;
        m_queued.push_back({block.id, connection, placeInSegment == 0});
    }
    SendQueuedPackets();
    if (m_frame.FindUpper(slot) != rgstIdx)
        return false;
    m_frame.Detail(slot, "send:%d pkts:total %ld bytes", number, frame.size());
    return true;
}

void CSpxConnections::SendQueuedPackets()
{
    while (!m_queued.empty()) {
        // The mark is cleared before the wait, so that a Send from a handler inside it finds the
        // packet ready to go instead of waiting again. That nested call may empty the queue, hence
        // the fresh look at the front afterwards.
        if (std::exchange(m_queued.front().startsSegment, false)) {
            WaitForSegment();
            continue;
        }
        const QueuedPacket packet = m_queued.front();
        m_queued.pop_front();
        // A block released during a pause, as when its socket was closed, is skipped.
        if (tagXECB* block = m_blocks.Find(packet.block)) {
            m_lastHandedOver = packet.block;
            SPXSendSequencedPacket(packet.connection, *block);
        }
    }
}

// OnSent releases a finished block, so the last packet handed over is done when its id can no
// longer be found. Only sent notices are dispatched here; received packets stay in the queue.
// After five seconds sending goes on regardless.
void CSpxConnections::WaitForSegment()
{
    const BlockId last = m_lastHandedOver;
    const int64_t end = GetTickCount() + kLongestPauseMs;
    while (m_blocks.Find(last) && GetTickCount() < end) {
        if (MSG message; MyPeekMessage(message, kNoWindow, WMU_PACKET_SENT, WMU_PACKET_SENT, PM_REMOVE))
            DispatchMessage(message);
    }
}

// The entry goes first, so packets still on their way, the partner's acknowledgement included,
// count as unknown in OnReceived, and no hang-up is reported for the caller's own request.
void CSpxConnections::Hangup(int slot, uint16_t socket, HCONNECTION connection)
{
    m_connections.erase(connection);
    SPXTerminateConnection(connection, m_blocks.Add(slot, BlockCommand::SpxTerminate, socket, "hangup"));
}

void CSpxConnections::Abort(HCONNECTION connection)
{
    m_connections.erase(connection);
    SPXAbortConnection(connection);
}

void CSpxConnections::ForgetAll(int slot)
{
    std::erase_if(m_connections, [&](const auto& entry) { return entry.second.slot == slot; });
}

void CSpxConnections::OnSent(tagXECB& block)
{
    // Slot and bracket are copied because the block is released before the notice that needs them.
    const int slot = block.slot;
    void* const bracket = block.lpBracket;
    SetLastErrorFor(block.completionCode);
    if (block.completionCode == IpxCode::NoAnswer) {
        m_frame.Log(slot, "Send:Tgt not responding,connection 0x%X terminating!", block.connection);
        // Posts without marking the entry as ended, because packets received earlier may still be
        // in the queue and have to be accepted until OnEnding gets its turn.
        PostEnding(block.connection, HANGUPTYPE::hangupSndNoRsp);
    }
    m_blocks.Release(block);
    m_frame.NotifySent(slot, bracket);
}

void CSpxConnections::OnReceived(tagXECB& block)
{
    // Extra receives are posted before this packet is handled, so that more can come in while
    // handlers run.
    PostReceives(block.slot, block.socketNumber, m_frame.GrowReceiveBlocks(block.slot));
    if (block.byCommand == BlockCommand::SpxListenForConnection)
        return OnCall(block);

    const HCONNECTION connection = block.connection;
    const auto found = m_connections.find(connection);
    if (found == m_connections.end() || found->second.ended) {
        m_frame.Detail(block.slot, "connidx for connID=%X not found", connection);
        return m_blocks.Retire(block);
    }
    tagSPXCB& state = found->second;
    if (block.header.dataStreamType == SpxStreamType::Terminate ||
        block.header.dataStreamType == SpxStreamType::TerminateAcknowledge) {
        End(state, connection, HANGUPTYPE::hangupRemote);
        return m_blocks.Retire(block);
    }

    if (block.completionCode == IpxCode::Success) {
        OnData(state, block);
    } else if (block.completionCode == IpxCode::NoAnswer) {
        m_frame.Log(block.slot, "Watchdog:Tgt not responding,connection 0x%X terminating!", connection);
        End(state, connection, HANGUPTYPE::hangupWatchdog);
    }
    if (NoteReceiveFailure(block.completionCode))
        return m_blocks.Retire(block);
    TptDecrementCBInUse(m_frame.FindUpper(block.slot));
    SPXListenForSequencedPacket(block);
}

void CSpxConnections::OnCall(tagXECB& block)
{
    const int slot = block.slot;
    const HCONNECTION connection = block.connection;
    // Copied now, because listening again hands the block back to the driver before the caller is
    // reported.
    const auto caller = block.caller.Pack();
    const bool accepted =
        block.completionCode == IpxCode::Success && AddConnection(slot, block.socketNumber, connection);
    TptDecrementCBInUse(m_frame.FindUpper(slot));
    if (NoteReceiveFailure(block.completionCode))
        return m_blocks.Retire(block);
    SPXListenForConnection(m_watchdog, block);
    if (accepted)
        m_frame.NotifyCall(slot, connection, std::string(caller.begin(), caller.end()));
}

// Packets may split a frame anywhere, even inside the length field. A message of 1000 bytes has
// length 1004 and a frame of 1005: after a packet of 512 bytes it waits, and 493 more complete it.
void CSpxConnections::OnData(tagSPXCB& state, const tagXECB& block)
{
    const size_t before = state.frame.size();
    state.frame.insert(state.frame.end(), block.data.begin(), block.data.end());
    if (state.frame.size() < kLengthFieldSize)
        return;

    const HCONNECTION connection = block.connection;
    const size_t length = ReadLengthField(state.frame);
    if (before < kLengthFieldSize)
        m_frame.Detail(state.slot, "connidx=%d readnxt=%d GETLENGTH %ld", connection, before, length + 1);
    // A length of 4 is an empty message and is valid. Outside the range the stream can't be
    // followed any further. Hangup is not used here, because it would erase the entry and OnEnding
    // would then have nothing to report.
    if (length < kLengthFieldSize || length > kLengthFieldSize + kMaxTptMessageLength) {
        SPXTerminateConnection(connection,
                               m_blocks.Add(state.slot, BlockCommand::SpxTerminate, block.socketNumber, "hangup"));
        return End(state, connection, HANGUPTYPE::hangupRemote);
    }
    m_frame.Detail(state.slot, "connidx=%d readnxt=%d toRead=%ld COPY", connection, before, length + 1 - before);

    // A message starts a packet, so whatever follows the end mark is padding.
    if (state.frame.size() > length) {
        // Taken out of the state before the handler runs: the next packet then starts a new frame,
        // and the message stays valid even if the handler hangs up.
        const std::vector<uint8_t> frame = std::exchange(state.frame, {});
        m_frame.NotifyPacket(state.slot, connection, std::span(frame).first(length).subspan(kLengthFieldSize));
    }
}

// The notice is sent, and would overtake the connection's last messages, which are posted. So it goes through the
// queue itself: once to get behind the packets that have yet to be put together, and once to get behind their messages.
void CSpxConnections::OnEnding(HCONNECTION connection, HANGUPTYPE type)
{
    // The entry is missing after the notice has gone out, or after Hangup or Abort, so further
    // endings posted for the connection are dropped.
    const auto found = m_connections.find(connection);
    if (found == m_connections.end())
        return;
    if (!found->second.ended)
        return End(found->second, connection, type);
    const int slot = found->second.slot;
    m_connections.erase(found);
    m_frame.NotifyHangup(slot, connection, type);
}

// Keeps the entry, since OnEnding still needs its slot, but from here on OnReceived turns the
// connection's packets away.
void CSpxConnections::End(tagSPXCB& state, HCONNECTION connection, HANGUPTYPE type)
{
    state.ended = true;
    PostEnding(connection, type);
}

void CSpxConnections::PostEnding(HCONNECTION connection, HANGUPTYPE type) const
{
    PostMessage(m_frame.GetNotifyWindow(), WMU_HANGUP_RECEIVED, connection, static_cast<LPARAM>(type));
}
