/*
 * Creates, finds and frees the blocks that carry requests to the IPX driver, and offers helpers
 * for datagrams, sockets and address texts. Add files each block in a map under a fresh number, by
 * which a completion can look it up with Find. A block lives until it is released by itself, with
 * its socket, or with its socket and command.
 */
#include "libs/tptspx/request_blocks.h"

#include "libs/tptmgr/buffers.h"
#include "libs/tptmgr/registrants.h"
#include "libs/tptres/message_ids.h"

namespace {

struct ListNames {
    const char* one;
    const char* many;
};

ListNames GetListNames(BlockCommand command)
{
    // Commands other than the two receives are named as listens for a connection, so this suits
    // only blocks that wait for input.
    if (command == BlockCommand::IpxListen)
        return {"IPXRecv", "IPXRecvs"};
    return command == BlockCommand::SpxListen ? ListNames{"SPXRecv", "SPXRecvs"} : ListNames{"Listen", "SPXListens"};
}

} // namespace

// make_unique and unique_ptr use this pair, so the block itself lies in page-locked memory. The
// bytes of its data vector are allocated apart from it.
void* tagXECB::operator new(size_t size)
{
    return AllocPageLockedBuffer(static_cast<uint32_t>(size));
}

void tagXECB::operator delete(void* block)
{
    FreePageLockedBuffer(block);
}

tagXECB& CRequestBlocks::Add(int slot, BlockCommand command, uint16_t socket, const char* purpose, size_t dataLength)
{
    // Counting up before use makes 1 the first number, so 0, the default id, never names a filed
    // block.
    tagXECB& block = *(m_blocks[++m_lastId] = std::make_unique<tagXECB>());
    block.id = m_lastId;
    block.slot = slot;
    block.byCommand = command;
    block.socketNumber = socket;
    block.room = dataLength;
    block.header.packetType = IpxPacketType::Spx;
    switch (command) {
    case BlockCommand::IpxSend:
        block.header.packetType = IpxPacketType::Unknown;
        [[fallthrough]];
    case BlockCommand::SpxSend:
    case BlockCommand::SpxTerminate:
        block.ESRAddress = IPXSentEventServiceRoutine;
        break;
    case BlockCommand::IpxListen:
        block.header.packetType = IpxPacketType::Exchange;
        [[fallthrough]];
    case BlockCommand::SpxListen:
    case BlockCommand::SpxListenForConnection:
        block.ESRAddress = IPXReceivedEventServiceRoutine;
        break;
    // No service routine is set, so Add arranges no callback for the end of this request.
    case BlockCommand::SpxEstablish:
        break;
    }
    m_frame.Detail(slot, "%s:PGLCK 0x%lx len=%d", purpose, ToParam(&block), sizeof block + dataLength);
    return block;
}

tagXECB* CRequestBlocks::Find(BlockId id) const
{
    const auto found = m_blocks.find(id);
    return found == m_blocks.end() ? nullptr : found->second.get();
}

void CRequestBlocks::Release(const tagXECB& block)
{
    // This destroys the block, so the caller's reference is dead afterwards.
    m_blocks.extract(block.id);
}

void CRequestBlocks::Retire(const tagXECB& block)
{
    // Logged first, as the block is gone after Release.
    m_frame.Detail(block.slot, "RgstIdx=%d,SPXIdx=%d,%s ECB removed from list!", m_frame.FindUpper(block.slot),
                   block.slot, GetListNames(block.byCommand).one);
    Release(block);
}

void CRequestBlocks::CancelAll(int slot, uint16_t socket, BlockCommand command)
{
    // Socket and command must both match; the slot serves only the trace. The socket's sends stay,
    // and ReleaseAll takes those too.
    const size_t count = std::erase_if(m_blocks, [&](const auto& entry) {
        return entry.second->socketNumber == socket && entry.second->byCommand == command;
    });
    m_frame.Log(slot, "SPXIdx=%d, %d %s cancelled!", slot, count, GetListNames(command).many);
}

void CRequestBlocks::ReleaseAll(uint16_t socket)
{
    std::erase_if(m_blocks, [&](const auto& entry) { return entry.second->socketNumber == socket; });
}

void CRequestBlocks::SendDatagram(int slot, uint16_t socket, const IPXAddress& destination,
                                  std::span<const uint8_t> data, const char* purpose)
{
    tagXECB& block = Add(slot, BlockCommand::IpxSend, socket, purpose, data.size());
    block.header.destination = destination;
    block.immediateAddress = IPXGetLocalTarget(destination);
    // The block owns a copy of the data, so the caller's buffer may go as soon as this returns.
    block.data.assign(data.begin(), data.end());
    IPXSendPacket(block);
}

// Socket 0x0452 on network 1 at node 0002b3a1c4d5 gives "00000001:0002b3a1c4d5:0452".
std::string FormatIpxAddress(const IPXAddress& address)
{
    std::string text;
    for (const uint8_t byte : address.network)
        text += Format("%02x", byte);
    text += ':';
    for (const uint8_t byte : address.node)
        text += Format("%02x", byte);
    return text + Format(":%04x", address.socket);
}

bool OpenIpxSocket(const CTransportFrame& frame, int slot, uint16_t& socket, const char* role)
{
    // The socket is passed by reference, so a caller that gave 0 finds the number it was assigned
    // there.
    const IpxCode code = IPXOpenSocket(socket);
    if (code != IpxCode::Success) {
        frame.Log(slot, frame.LoadMessage(TptMessage::kIpxOpenSocketFailed), role, code);
        TptSetLastErr(TptError::Failed);
    }
    return code == IpxCode::Success;
}
