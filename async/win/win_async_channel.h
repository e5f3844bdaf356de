#pragma once

#include "async/async_channel.h"
#include "platform/system/serial_port.h"

/// The channel on one of this machine's serial ports.
class CWinAsyncChannel final : public CAsyncChannel {
public:
    explicit CWinAsyncChannel(CAsyncChannelParams params);
    ~CWinAsyncChannel() override;

    ChannelResult FlushRx() override;
    ChannelResult FlushTx() override;
    void DrainTx(int64_t deadline) override;
    ChannelResult SetSpeed(uint32_t speed) override;
    uint32_t GetSpeed() const override { return m_port.GetSettings().speed; }
    void PulseDtr() override;
    void MarkConnected() override;

private:
    ChannelResult OpenPort() override;
    ChannelResult ConfigurePort(uint32_t speed) override;
    ChannelResult ClosePort() override;
    ChannelResult ReadRaw(std::string& bytes, size_t most, int64_t timeoutMs) override;
    ChannelResult WriteRaw(std::string_view& bytes, int64_t timeoutMs) override;
    ChannelResult CheckCarrier() override;

    /// Repeats `attempt` until it is done, the line fails or the time is up; at least once.
    ChannelResult KeepTrying(int64_t timeoutMs, const std::function<bool()>& attempt);
    ChannelResult CheckLine();
    void CountOverruns(Flags<CommError> errors);

    CSerialPort m_port;
    bool m_xonXoff;
    bool m_rtsCts;
    int64_t m_carrierLossTimeoutMs;

    bool m_watchesCarrier = false;
    std::optional<int64_t> m_carrierOffSince;
    bool m_ctsOn = false;
    uint32_t m_ctsTransitions = 0;
    uint32_t m_overruns = 0;
};
