#pragma once

#include "async/channel_params.h"
#include "async/event_context.h"
#include "async/link_result.h"
#include "async/modem_database.h"

class CAsyncChannelTask;

/// A serial line with a modem on it, or in local mode a plain cable. Owned by its session. A derived class supplies
/// the port, and calls CloseNow as it is destroyed.
class CAsyncChannel : public CEventContext {
public:
    ~CAsyncChannel() override;

    /// No modem: the line is connected as soon as it is open.
    void SetLocalMode() { m_localMode = true; }
    const CAsyncChannelParams& GetParams() const { return m_params; }
    int GetPortNumber() const { return m_params.port; }
    const CModemProfile& GetModem() const { return m_modem; }

    /// Opens the port and starts to dial, or to wait for a call. After a success the outcome is signalled as
    /// EventId::ChannelOpened.
    ChannelResult Open(bool answer);
    /// Hangs the modem up and closes the port.
    ChannelResult CloseNow();

    /// Appends up to `most` bytes, waiting only for the first.
    ChannelResult Read(std::string& bytes, size_t most, int64_t timeoutMs);
    /// Takes from the front of `bytes` what it wrote.
    ChannelResult Write(std::string_view& bytes, int64_t timeoutMs);

    virtual ChannelResult FlushRx() = 0;
    virtual ChannelResult FlushTx() = 0;
    /// Waits until what was written has left, or until that tick.
    virtual void DrainTx(int64_t deadline) = 0;
    virtual ChannelResult SetSpeed(uint32_t speed) = 0;
    virtual uint32_t GetSpeed() const = 0;
    virtual void PulseDtr() = 0;
    virtual void MarkConnected();

protected:
    explicit CAsyncChannel(CAsyncChannelParams params);

    bool IsLocalMode() const { return m_localMode; }
    void HandleEvent(const LinkEvent& event) override;

    virtual ChannelResult OpenPort() = 0;
    virtual ChannelResult ConfigurePort(uint32_t speed) = 0;
    virtual ChannelResult ClosePort() = 0;
    virtual ChannelResult ReadRaw(std::string& bytes, size_t most, int64_t timeoutMs) = 0;
    virtual ChannelResult WriteRaw(std::string_view& bytes, int64_t timeoutMs) = 0;
    virtual ChannelResult CheckCarrier() = 0;

private:
    enum class State { Closed, Open, Connected };

    ChannelResult PreparePort();
    void AbortTask();
    void HangUpNow();

    CAsyncChannelParams m_params;
    CModemProfile m_modem;
    State m_state = State::Closed;
    bool m_localMode = false;
    bool m_fastDisconnect;
    std::unique_ptr<CAsyncChannelTask> m_task;
};
