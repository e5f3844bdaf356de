#pragma once

#include "async/async_element.h"

/// Passes data packets on strictly in sequence. It answers a gap with one NAK, and every sync with an ACK.
class CAsyncReceiver : public CAsyncElement {
public:
    explicit CAsyncReceiver(const LinkParts& parts);

private:
    void OnPacket(CAsyncPacket packet) override;
    void Answer(PacketType type);

    uint16_t m_expected = 0;
    bool m_nakSent = false;
};
