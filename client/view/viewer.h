#pragma once

#include "client/view/vosk_frame.h"

class CClientConnection;
class CTileWnd;

/// The Explore window of a Vosk: its section tiles, and below them the discussions of the current section.
class CQuorblineViewer : public CVoskFrame {
public:
    /// Opens the viewer of the connection's Vosk in the main frame. Waits for the first section.
    static void OpenViewer(CClientConnection& connection);

    explicit CQuorblineViewer(CVosk& vosk);
    ~CQuorblineViewer() override;

    CTileWnd& GetTileWindow() const { return *m_tiles; }

    bool OnCmdMsg(const CommandMessage& command) override;

protected:
    bool PreCreateWindow(CREATESTRUCT& create) override;
    bool OnCreateClient(const CREATESTRUCT& create) override;
    void OnSetFocus(HWND previous) override;
    void OnMDIActivate(bool active) override;

private:
    void AddAdminCommand(UINT command, void (*run)(CWnd* parent, CVosk& vosk));
    void ShowAdminMenu(bool show);

    std::unique_ptr<CTileWnd> m_tiles;
    bool m_hasAdminMenu = false;
};
