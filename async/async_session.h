#pragma once

#include "async/channel_params.h"
#include "async/link_result.h"
#include "net/session.h"

class CAsyncChannel;
class CAsyncProtocol;

/// A session over a modem or, with the setting `LocalMode`, over a plain serial cable. Its owner may destroy it inside
/// Receive, OnHangup and OnConnectResult.
class CAsyncSession : public CSession {
public:
    ~CAsyncSession() override;

    bool Send(const CFlat& message, CRequestBracket* bracket) override;
    virtual bool SendEx(int subSession, const CFlat& message, CRequestBracket* bracket);
    /// Lets what was sent leave first. That and the modem take a few seconds, in which nothing is dispatched.
    void Hangup() override;

    PROTOCOLTYPE GetTransportType() const override { return PROTOCOLTYPE::Modem; }
    HCONNECTION GetConnectionId() const override;
    bool TakesSingleMessages() const override { return true; }
    void SetOption(uint16_t) override {}

    /// Why the link last ended; Success while it is up.
    LinkResult GetLastResult() const;

    /// How a call or a listen came out. No OnHangup follows a failure.
    virtual void OnConnectResult(bool /*connected*/) {}
    /// Progress for the user.
    virtual void OnStatus(std::string_view /*text*/) {}

protected:
    explicit CAsyncSession(const CAsyncChannelParams& params);

    CAsyncProtocol& GetProtocol() { return *m_protocol; }

private:
    std::unique_ptr<CAsyncChannel> m_channel;
    std::unique_ptr<CAsyncProtocol> m_protocol;
};

class CAsyncClientSession : public CAsyncSession {
public:
    explicit CAsyncClientSession(const CAsyncChannelParams& params = {}) : CAsyncSession(params) {}

    /// 0 when the call has begun; OnConnectResult follows.
    int Call() override;
};

class CAsyncServerSession : public CAsyncSession {
public:
    explicit CAsyncServerSession(const CAsyncChannelParams& params = {}) : CAsyncSession(params) {}

    /// Waits for one call; OnConnectResult follows.
    bool Listen();
    /// A server does not call.
    int Call() override;
};
