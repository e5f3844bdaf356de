#include "async/async_sender.h"

#include "async/link_trace.h"

#include <utility>

namespace {

constexpr int64_t kRetrainMs = 30000;
constexpr int kMostRetries = 4;
constexpr int kMostBadAnswers = 30;

} // namespace

CAsyncSender::CAsyncSender(const LinkParts& parts)
    : CAsyncElement("Sender", parts, {EventId::DataSent, EventId::SenderFailed},
                    {EventId::AckArrived, EventId::NakArrived})
{
}

void CAsyncSender::Queue(std::string data)
{
    m_queue.push_back(std::move(data));
    if (!std::exchange(m_queuedNoticePosted, true))
        PostEvent(EventId::DataQueued);
}

void CAsyncSender::SendRest()
{
    while (CanSendData())
        SendData();
}

void CAsyncSender::OnEvent(const LinkEvent& event)
{
    if (event.id == EventId::DataQueued) {
        m_queuedNoticePosted = false;
        if (m_state == State::Idle)
            TryToSend();
    } else if (event.id == EventId::PacketWritten && m_state == State::Sending) {
        CanSendData() ? SendData() : SendSync();
    } else if (event.id == EventId::Timer && m_state == State::SyncSent) {
        OnRetrainTimeout();
    }
}

void CAsyncSender::OnPacket(CAsyncPacket answer)
{
    StopTimer(kStepTimer);
    TraceDetail("%s: received %s; seq=%u", GetName(), answer.type == PacketType::Ack ? "ACK" : "NAK", answer.number);
    m_badAnswers = Acknowledge(answer.number) ? 0 : m_badAnswers + 1;
    if (m_badAnswers > kMostBadAnswers)
        OnFailure(LinkResult::RetryLimit, EventId::SenderFailed);
    else
        TryToSend();
}

bool CAsyncSender::CanSendData() const
{
    return m_window.GetDistance(m_window.GetNext()) < m_queue.size() && m_window.CanSendNext();
}

void CAsyncSender::TryToSend()
{
    if (CanSendData()) {
        m_retries = 0;
        SendData();
    } else if (!m_window.CanSendNext()) {
        SendSync();
    } else if (m_queue.empty()) {
        m_state = State::Idle;
    } else if (m_state == State::Sending) {
        // Only a stale answer gets here, and a frame is still being written: once it is out, what is owed goes.
    } else {
        // Only a stale answer gets here. Another sync would breed more of them, but going idle could strand packets.
        AwaitAnswer();
    }
}

void CAsyncSender::SendData()
{
    const uint16_t number = m_window.GetNext();
    SendPacket({PacketType::Data, number, kSubSession, m_queue[m_window.GetDistance(number)]});
    TraceDetail("%s: sent data: seq=%u", GetName(), number);
    m_window.AdvanceNext();
    TraceDetail("%s: upper edge advanced: window=[%u,%u]", GetName(), m_window.GetLower(), m_window.GetUpper());
    SignalEvent(EventId::DataSent);
    m_state = State::Sending;
}

void CAsyncSender::SendSync()
{
    SendPacket({PacketType::Sync, m_window.GetUpper(), kSubSession});
    TraceDetail("%s: sent sync: sender at %u", GetName(), m_window.GetUpper());
    AwaitAnswer();
}

void CAsyncSender::AwaitAnswer()
{
    StartTimer(kStepTimer, kRetrainMs);
    m_state = State::SyncSent;
}

void CAsyncSender::OnRetrainTimeout()
{
    TraceDetail("%s: retrain timeout expired", GetName());
    if (++m_retries > kMostRetries)
        OnFailure(LinkResult::RetryLimit, EventId::SenderFailed);
    else
        SendSync();
}

bool CAsyncSender::Acknowledge(uint16_t number)
{
    if (!m_window.Admits(number)) {
        TraceInfo("%s: ack/nak outside window: window=[%u,%u]; rcvd=%u", GetName(), m_window.GetLower(),
                  m_window.GetUpper(), number);
        return false;
    }

    const uint16_t oldNext = m_window.GetNext();
    m_queue.erase(m_queue.begin(), m_queue.begin() + m_window.GetDistance(number));
    m_window.GoBackTo(number);
    TraceDetail("%s: lower edge advanced: window=[%u,%u]", GetName(), number, m_window.GetUpper());
    if (oldNext != number)
        TraceDetail("%s: repos: old=%u; new=%u", GetName(), oldNext, number);
    TraceDetail("%s: adjusting seq. no: old=%u; new=%u", GetName(), oldNext, number);
    return oldNext == number;
}
