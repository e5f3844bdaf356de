#include "libs/tpttcp/tcp_connection.h"

#include "libs/tptmgr/registrants.h"

namespace {

constexpr int kWriteWaitMs = 200;
constexpr int kMaxWriteWaits = 17;

bool IsPeerGone(int error)
{
    return error == WSAESHUTDOWN || error == WSAECONNRESET;
}

const char* DescribeEnd(int error)
{
    return error == WSAECONNRESET ? "abort" : "close";
}

} // namespace

CTcpConnection::CTcpConnection(CTransportFrame& frame, int slot, SOCKET socket)
    : m_frame(frame), m_slot(slot), m_socket(socket)
{
}

CTcpConnection::~CTcpConnection()
{
    CloseSocket(m_socket);
    m_frame.Detail(m_slot, "[TCP/IP] WRITE:connID=%X %d send msg nodes freed!", m_socket, m_writeQueue.size());
}

bool CTcpConnection::HandleRead()
{
    if (!ReceiveBytes())
        return false;

    const int rgstIdx = m_frame.FindUpper(m_slot);
    if (!m_reader.IsLengthDue()) {
        m_frame.Detail(m_slot, "[TCP/IP] READ:connID=%X cnt=%d idx[%d,%d]", m_socket, m_reader.GetCount(), rgstIdx,
                       m_slot);
    } else if (getMsgLen()) {
        m_frame.Detail(m_slot, "[TCP/IP] READ:connID=%X msgLen=%d cnt=%d idx[%d,%d]", m_socket,
                       m_reader.GetFrameLength(), m_reader.GetCount(), rgstIdx, m_slot);
    } else {
        return false;
    }

    while (m_reader.HasMessage()) {
        sendUpstairs();
        if (!m_reader.IsLengthDue())
            break;
        if (!getMsgLen())
            return false;
        m_frame.Detail(m_slot, "[TCP/IP] READ(nxt):connID=%X msgLen=%d cnt=%d", m_socket, m_reader.GetFrameLength(),
                       m_reader.GetCount());
    }
    return true;
}

bool CTcpConnection::ReceiveBytes()
{
    const std::optional<size_t> count = Receive(m_socket, m_reader.GetRoom());
    if (count > 0u) {
        m_reader.Commit(*count);
        return true;
    }

    const int error = count ? WSAESHUTDOWN : WSAGetLastError();
    if (error == WSAEWOULDBLOCK)
        return true;
    if (IsPeerGone(error)) {
        m_frame.Detail(m_slot, "[TCP/IP] READ:connID=%X %s, msgLen=%d cnt=%d", m_socket, DescribeEnd(error),
                       m_reader.GetFrameLength(), m_reader.GetCount());
    } else {
        m_frame.Detail(m_slot, "[TCP/IP] READ Err %d:connID=%X", error, m_socket);
    }
    return false;
}

bool CTcpConnection::getMsgLen()
{
    const size_t oldSize = m_reader.GetBufferSize();
    if (!m_reader.TakeLength()) {
        m_frame.Detail(m_slot, "[TCP/IP] READ:connID=%X Invalid logical msg length!", m_socket);
        return false;
    }
    if (m_reader.GetBufferSize() != oldSize) {
        m_frame.Detail(m_slot, "[TCP/IP] READ:connID=0x%X resize buf from %d to %d", m_socket, oldSize,
                       m_reader.GetBufferSize());
    }
    return true;
}

void CTcpConnection::sendUpstairs()
{
    const int rgstIdx = m_frame.FindUpper(m_slot);
    m_frame.Detail(m_slot, "[TCP/IP] POST:hWnd=%x connID=%X idx[%d,%d]", TptGetWinHandle(rgstIdx), m_socket, rgstIdx,
                   m_slot);
    m_frame.NotifyPacket(m_slot, m_socket, m_reader.GetMessage());
    m_reader.DropMessage();
}

bool CTcpConnection::Send(std::span<const uint8_t> message)
{
    // Most frames are taken whole at once, and so need no copy of their own; a failure is met again below.
    size_t written = 0;
    if (m_writeQueue.empty()) {
        const std::array<uint8_t, 4> head = MakeFrameHead(message.size());
        const std::span<const uint8_t> pieces[] = {head, message, std::span(&kFrameEndMark, 1)};
        written = ::Send(m_socket, pieces).value_or(0);
        if (written == head.size() + message.size() + 1) {
            m_frame.Detail(m_slot, "[TCP/IP] WRITE:connID=%X msgLen=%d cnt=%d", m_socket, written, written);
            return true;
        }
    }
    m_writeQueue.push_back({MakeMessageFrame(message), written});
    for (int waits = 0; !m_writeQueue.empty();) {
        const NETSTATUS status = HandleWrite();
        if (status == NETSTATUS::PeerClosed || status == NETSTATUS::Failed)
            return false;
        if (status != NETSTATUS::WouldBlock) {
            waits = 0;
            continue;
        }

        const tagSendMsg& head = m_writeQueue.front();
        if (waits == 0) {
            m_frame.Detail(m_slot, "[TCP/IP] WRITE blocking:connID=0x%X msgLen=%d cnt=%d", m_socket, head.frame.size(),
                           head.written);
        }
        if (++waits > kMaxWriteWaits) {
            m_frame.Log(m_slot, "[TCP/IP] WRITE timeout:connID=0x%X msgLen=%d cnt=%d", m_socket, head.frame.size(),
                        head.written);
            return false;
        }
        WaitUntilWritable(m_socket, kWriteWaitMs);
    }
    return true;
}

NETSTATUS CTcpConnection::HandleWrite()
{
    auto& [frame, written] = m_writeQueue.front();
    if (const std::optional<size_t> count = ::Send(m_socket, std::span(frame).subspan(written))) {
        written += *count;
        if (written < frame.size())
            return NETSTATUS::Done;
        m_frame.Detail(m_slot, "[TCP/IP] WRITE:connID=%X msgLen=%d cnt=%d", m_socket, frame.size(), written);
        m_writeQueue.pop_front();
        return NETSTATUS::Written;
    }

    const int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK)
        return NETSTATUS::WouldBlock;
    if (IsPeerGone(error)) {
        m_frame.Detail(m_slot, "[TCP/IP] WRITE Err:connID=%X %s", m_socket, DescribeEnd(error));
        return NETSTATUS::PeerClosed;
    }
    m_frame.Log(m_slot, "[TCP/IP] WRITE Err %d:connID=0x%X msgLen=%d cnt=%d", error, m_socket, frame.size(), written);
    return NETSTATUS::Failed;
}
