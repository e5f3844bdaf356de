#pragma once

#include "platform/window/window.h"

class CNetWnd;

/// The hidden window whose timer makes clients send their keep-alives and servers purge silent sessions. There is one,
/// shared by all net windows.
class CListOfNetWnds : public CWnd {
public:
    static std::shared_ptr<CListOfNetWnds> Join(CNetWnd& window);
    void Leave(CNetWnd& window);

protected:
    void OnTimer(UINT id) override;

private:
    void CreateListWindow();

    std::vector<CNetWnd*> m_windows;
    int m_clientTicks = 0;
    int m_serverTicks = 0;
};
