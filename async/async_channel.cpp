#include "async/async_channel.h"

#include "async/channel_tasks.h"
#include "async/link_trace.h"

CAsyncChannel::CAsyncChannel(CAsyncChannelParams params)
    : CEventContext({EventId::ChannelOpened}), m_params(std::move(params)),
      m_fastDisconnect(GetAsyncSetting("FastDisconnect", false))
{
}

CAsyncChannel::~CAsyncChannel() = default;

ChannelResult CAsyncChannel::Open(bool answer)
{
    const ChannelResult result = !answer && m_params.phoneNumber.empty() ? ChannelResult::NoPhoneNumber : PreparePort();
    if (result != ChannelResult::Success) {
        ClosePort();
        m_state = State::Closed;
        return result;
    }

    if (m_localMode && m_state != State::Connected)
        MarkConnected();
    if (m_state == State::Connected) {
        SignalEvent({EventId::ChannelOpened, ChannelResult::Success});
        return result;
    }

    constexpr char kInitializing[] = "Initializing modem ...";
    TraceModem(kInitializing);
    PostStatus(kInitializing);
    AbortTask();
    if (answer)
        m_task = std::make_unique<CAsyncListenTask>(*this);
    else
        m_task = std::make_unique<CAsyncCallTask>(*this);
    m_task->Subscribe(EventId::TaskFinished, *this);
    return result;
}

ChannelResult CAsyncChannel::CloseNow()
{
    AbortTask();
    if (m_state == State::Closed)
        return ChannelResult::Success;

    FlushRx();
    FlushTx();
    if (m_state == State::Connected && !m_localMode) {
        TraceModem("Closing connection ...");
        HangUpNow();
    }
    m_state = State::Closed;
    return ClosePort();
}

ChannelResult CAsyncChannel::Read(std::string& bytes, size_t most, int64_t timeoutMs)
{
    if (m_state == State::Closed)
        return ChannelResult::NotOpen;
    return most == 0 ? ChannelResult::Success : ReadRaw(bytes, most, timeoutMs);
}

ChannelResult CAsyncChannel::Write(std::string_view& bytes, int64_t timeoutMs)
{
    if (m_state == State::Closed)
        return ChannelResult::NotOpen;
    return bytes.empty() ? ChannelResult::Success : WriteRaw(bytes, timeoutMs);
}

void CAsyncChannel::MarkConnected()
{
    m_state = State::Connected;
    TraceInfo("Connected on port %u; communicating with modem at %lu bps", m_params.port, GetSpeed());
}

void CAsyncChannel::HandleEvent(const LinkEvent& event)
{
    if (event.id != EventId::TaskFinished)
        return;
    SignalEvent({EventId::ChannelOpened, event.param});
    m_task.reset();
}

ChannelResult CAsyncChannel::PreparePort()
{
    if (m_state != State::Closed)
        return ChannelResult::Success;
    if (const ChannelResult opened = OpenPort(); opened != ChannelResult::Success)
        return opened;
    if (!m_modem.Load(m_params.modemName)) {
        TraceError("Unable to load modem profile for '%s'", m_params.modemName);
        return ChannelResult::NoModemProfile;
    }
    m_state = State::Open;
    return ConfigurePort(std::min(m_params.speed, m_modem.maxSpeed));
}

void CAsyncChannel::AbortTask()
{
    m_task.reset();
    // Its result may be on the way already, and would be taken for that of the next task.
    FlushEvents();
}

void CAsyncChannel::HangUpNow()
{
    if (m_fastDisconnect || CheckCarrier() != ChannelResult::Success)
        return;
    if (CModemDialogue(*this).HangUp() != ChannelResult::Success)
        TraceWarning("Modem hangup failed");
}
