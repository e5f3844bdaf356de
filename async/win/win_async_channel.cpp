#include "async/win/win_async_channel.h"

#include "async/link_trace.h"
#include "platform/core/clock.h"

#include <utility>

namespace {

constexpr size_t kReceiveQueue = 16896;
constexpr size_t kTransmitQueue = 12288;
constexpr int kDefaultCarrierLossTimeoutMs = 1000;
constexpr uint32_t kOverrunsPerWarning = 10;

// How long a modem takes to notice a change of the port.
constexpr int64_t kOpenCloseSettleMs = 300;
constexpr int64_t kLineSettleMs = 200;
constexpr int64_t kReadySettleMs = 250;

constexpr Flags<CommError> kOverrunErrors{CommError::Overrun, CommError::RxOverflow};
constexpr std::pair<CommError, const char*> kErrorNames[] = {
    {CommError::Break, "Break"},     {CommError::Framing, "Framing"}, {CommError::Io, "I/O"},
    {CommError::Overrun, "Overrun"}, {CommError::Parity, "Parity"},   {CommError::RxOverflow, "RX Overflow"},
};

void ReportCommError(Flags<CommError> errors)
{
    for (const auto& [error, name] : kErrorNames) {
        if (errors.Has(error))
            TraceError(name);
    }
}

} // namespace

CWinAsyncChannel::CWinAsyncChannel(CAsyncChannelParams params)
    : CAsyncChannel(std::move(params)), m_xonXoff(GetAsyncSetting("XonXoffFlow", false)),
      m_rtsCts(GetAsyncSetting("RtsCtsFlow", true)),
      m_carrierLossTimeoutMs(GetAsyncSetting("CarrierLossTimeout", kDefaultCarrierLossTimeoutMs))
{
}

CWinAsyncChannel::~CWinAsyncChannel()
{
    CloseNow();
}

ChannelResult CWinAsyncChannel::FlushRx()
{
    return !m_port.IsOpen() || m_port.FlushReceived() ? ChannelResult::Success : ChannelResult::DriverError;
}

ChannelResult CWinAsyncChannel::FlushTx()
{
    return !m_port.IsOpen() || m_port.FlushUnsent() ? ChannelResult::Success : ChannelResult::DriverError;
}

void CWinAsyncChannel::DrainTx(int64_t deadline)
{
    KeepTrying(deadline - GetTickCount(), [this] { return m_port.GetUnsentCount() == 0; });
}

ChannelResult CWinAsyncChannel::SetSpeed(uint32_t speed)
{
    CommSettings settings = m_port.GetSettings();
    settings.speed = speed;
    if (m_port.Configure(settings))
        return ChannelResult::Success;
    TraceError("Unable to set baud rate to %lu", speed);
    return ChannelResult::BadConfiguration;
}

void CWinAsyncChannel::PulseDtr()
{
    for (const auto& [on, holdMs] : {std::pair{true, kLineSettleMs}, {false, kLineSettleMs}, {true, kReadySettleMs}}) {
        m_port.SetDtr(on);
        CTask::Delay(holdMs);
    }
}

void CWinAsyncChannel::MarkConnected()
{
    CAsyncChannel::MarkConnected();
    CTask::Delay(kReadySettleMs);
    m_watchesCarrier = !IsLocalMode();
}

ChannelResult CWinAsyncChannel::OpenPort()
{
    const std::string name = Format("COM%u", GetPortNumber());
    switch (m_port.Open(name, kReceiveQueue, kTransmitQueue)) {
    case CSerialPort::OpenResult::InUse:
        TraceError("Device '%s' currently in use", name);
        return ChannelResult::DeviceInUse;
    case CSerialPort::OpenResult::NoSuchDevice:
        TraceError("Device '%s' does not exist", name);
        return ChannelResult::NoSuchDevice;
    case CSerialPort::OpenResult::Failed:
        TraceError("Unable to open port '%s'", name);
        return ChannelResult::DriverError;
    case CSerialPort::OpenResult::Opened:
        break;
    }

    m_port.SetDtr(true);
    m_port.SetRts(true);
    CTask::Delay(kOpenCloseSettleMs);
    m_ctsOn = m_port.IsCtsOn();
    if (IsLocalMode() || m_ctsOn)
        return ChannelResult::Success;
    TraceError("Unable to detect CTS from modem");
    return ChannelResult::NoCts;
}

ChannelResult CWinAsyncChannel::ConfigurePort(uint32_t speed)
{
    if (!m_port.Configure({speed, m_xonXoff, m_rtsCts && !IsLocalMode()})) {
        ReportCommError(m_port.TakeErrors());
        TraceError("Unable to set comm state");
        return ChannelResult::BadConfiguration;
    }
    CTask::Delay(kLineSettleMs);
    m_port.TakeErrors();
    return ChannelResult::Success;
}

ChannelResult CWinAsyncChannel::ClosePort()
{
    if (!m_port.IsOpen())
        return ChannelResult::Success;
    m_port.SetRts(false);
    m_port.SetDtr(false);
    ReportCommError(m_port.TakeErrors());
    CTask::Delay(kOpenCloseSettleMs);

    const bool closed = m_port.Close();
    if (!closed)
        TraceError("Error closing port");
    TraceInfo("At channel close: # CTS transitions: %lu", std::exchange(m_ctsTransitions, 0));
    if (m_overruns)
        TraceInfo("At channel close: # overruns=%lu", std::exchange(m_overruns, 0));
    m_watchesCarrier = false;
    m_carrierOffSince.reset();
    return closed ? ChannelResult::Success : ChannelResult::DriverError;
}

ChannelResult CWinAsyncChannel::ReadRaw(std::string& bytes, size_t most, int64_t timeoutMs)
{
    return KeepTrying(timeoutMs, [&] {
        const std::string got = m_port.Read(most);
        bytes += got;
        return !got.empty();
    });
}

ChannelResult CWinAsyncChannel::WriteRaw(std::string_view& bytes, int64_t timeoutMs)
{
    return KeepTrying(timeoutMs, [&] {
        bytes.remove_prefix(m_port.Write(bytes));
        return bytes.empty();
    });
}

ChannelResult CWinAsyncChannel::CheckCarrier()
{
    if (!m_watchesCarrier)
        return ChannelResult::Success;
    const bool on = m_port.IsCarrierOn();
    if (on == m_carrierOffSince.has_value()) {
        TraceDetail("RLSD event detected: state=%s", on ? "on" : "off");
        m_carrierOffSince = on ? std::nullopt : std::optional(GetTickCount());
    }
    const bool lost = m_carrierOffSince && GetTickCount() - *m_carrierOffSince >= m_carrierLossTimeoutMs;
    return lost ? ChannelResult::ConnectionLost : ChannelResult::Success;
}

ChannelResult CWinAsyncChannel::KeepTrying(int64_t timeoutMs, const std::function<bool()>& attempt)
{
    for (const int64_t deadline = GetTickCount() + timeoutMs;; CSerialPort::Idle()) {
        if (const ChannelResult line = CheckLine(); line != ChannelResult::Success)
            return line;
        if (attempt())
            return ChannelResult::Success;
        if (GetTickCount() >= deadline)
            return ChannelResult::Timeout;
    }
}

ChannelResult CWinAsyncChannel::CheckLine()
{
    const bool ctsOn = m_port.IsCtsOn();
    m_ctsTransitions += ctsOn != std::exchange(m_ctsOn, ctsOn);

    const Flags<CommError> errors = m_port.TakeErrors();
    CountOverruns(errors);
    const Flags<CommError> fatal = errors.Without(kOverrunErrors);
    ReportCommError(fatal);
    const ChannelResult carrier = CheckCarrier();
    return carrier == ChannelResult::Success && !fatal.IsEmpty() ? ChannelResult::DriverError : carrier;
}

void CWinAsyncChannel::CountOverruns(Flags<CommError> errors)
{
    if (!errors.HasAny(kOverrunErrors))
        return;
    TraceError(errors.Has(CommError::Overrun) ? "Hardware overrun" : "Software overrun");
    if (++m_overruns % kOverrunsPerWarning != 0)
        return;
    const std::string warning = Format("High number of overruns occurring: %lu", m_overruns);
    TraceInfo("%s", warning);
    PostStatus(warning);
}
