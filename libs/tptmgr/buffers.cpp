/*
 * Keeps page-locked blocks by address and one queue of packets for all connections. A packet can
 * wait in the queue, is handed out by TptGetNextQueuedPacket and ends in TptCopyQueuedPacket or
 * FreePageLockedBuffer. Both containers are shared without a lock, so calls must not overlap.
 */
#include "libs/tptmgr/buffers.h"

#include "libs/tptmgr/tpt_log.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

struct tagPacketQueue {
    HCONNECTION hConnection;
    void* lpPacket;
    uint32_t dwPacketLen;
};

struct Block {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size;
};

constexpr size_t kMaxQueuedPackets = 11;
constexpr long kLargestDosBlock = 40960;
constexpr long kSmallestDosBlock = 320;

std::map<void*, Block> g_blocks;
std::vector<tagPacketQueue> lpPackets;

} // namespace

void* AllocPageLockedBuffer(uint32_t size)
{
    auto bytes = std::make_unique<uint8_t[]>(size);
    // The address is taken before the move empties the pointer; the block itself stays where it
    // is.
    void* buffer = bytes.get();
    g_blocks[buffer] = {std::move(bytes), size};
    return buffer;
}

bool FreePageLockedBuffer(void* buffer)
{
    return g_blocks.erase(buffer) != 0;
}

void TptQueuePacket(HCONNECTION connection, void* packet, uint32_t length)
{
    // The limit counts all connections together. Past it the new packet is dropped without word to
    // the caller, who must not touch it after this call.
    if (lpPackets.size() < kMaxQueuedPackets)
        lpPackets.push_back({connection, packet, length});
    else
        FreePageLockedBuffer(packet);
}

void* TptGetNextQueuedPacket(HCONNECTION connection, uint32_t* length)
{
    const auto entry = std::find_if(lpPackets.begin(), lpPackets.end(),
                                    [&](const tagPacketQueue& queued) { return queued.hConnection == connection; });
    if (entry == lpPackets.end())
        return nullptr;
    void* packet = entry->lpPacket;
    *length = entry->dwPacketLen;
    // Drops only the queue entry; the block stays allocated until the caller frees it.
    lpPackets.erase(entry);
    return packet;
}

bool TptCopyQueuedPacket(void* packet, void* destination, uint32_t maximum)
{
    const auto found = g_blocks.find(packet);
    if (found == g_blocks.end())
        return false;
    const Block& block = found->second;
    // With a maximum of 200, a 512-byte block gives its first 200 bytes and the rest is lost with
    // it.
    std::copy_n(block.bytes.get(), std::min(block.size, maximum), static_cast<uint8_t*>(destination));
    return FreePageLockedBuffer(packet);
}

bool MyPeekMessage(MSG& message, HWND window, UINT first, UINT last, PeekMode mode)
{
    if (PeekMessage(message, window, first, last, mode))
        return true;
    Yield();
    return false;
}

void DosAllocAll(LOGTRACEPROC logTrace)
{
    // Halving from 40960 down to 320 makes eight lines.
    for (long size = kLargestDosBlock; size >= kSmallestDosBlock; size /= 2)
        TptLog(logTrace, TptLogKind::Detail, "%d Dos blks @ %ld bytes allocated", 0, size);
    TptLog(logTrace, TptLogKind::Detail, "%d Dos blks @ %ld total bytes allocated", 0, 0L);
}

void DosFreeAll(LOGTRACEPROC logTrace)
{
    TptLog(logTrace, TptLogKind::Detail, "%d Dos blks freed", 0);
}
