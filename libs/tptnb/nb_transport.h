#pragma once

#include "libs/tptnb/nb_registrant.h"

/// The NetBIOS transport: its registrations, and the way from a completed block back to the one that issued it.
class CNetBiosTransport {
public:
    CNetBiosTransport(WNDPROC windowProc, PostRoutine received, PostRoutine sent);

    bool CreateNotifyWindow() { return m_frame.CreateNotifyWindow(); }
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void PostBlock(UINT message, const tagNCB& block) const;

    int Init(int rgstIdx, std::string_view stationName, LOGTRACEPROC logTrace);
    int Shutdown(int rgstIdx);
    void Abort(int rgstIdx, HCONNECTION connection);

    /// Shared, since a registration may end while one of its calls waits.
    std::shared_ptr<CNetBiosRegistrant> Find(int rgstIdx) const;

private:
    CTransportFrame m_frame;
    PostRoutine m_received;
    PostRoutine m_sent;
    std::shared_ptr<CNetBiosRegistrant> m_registrants[kMaxRegistrants];
};
