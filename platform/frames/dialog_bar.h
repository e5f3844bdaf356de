#pragma once

#include "platform/dialogs/data_exchange.h"
#include "platform/frames/control_bar.h"

/// A control bar made from a page template, as high as that until SetFixedHeight says otherwise. The commands of its
/// controls go to its own table and then to its frame, and the frame's update handlers enable them.
class CDialogBar : public CControlBar {
public:
    /// `side` is CBRS_TOP or CBRS_BOTTOM. OnCreate runs before the controls exist.
    bool Create(CFrameWnd& parent, UINT templateId, uint32_t side, UINT id);

    /// Runs DoDataExchange; false when a value was refused. The bar ignores its controls' notifications meanwhile.
    bool UpdateData(bool save = true);

    /// A push button whose command nobody handles is disabled.
    void OnUpdateCmdUI(CFrameWnd& target, bool disableIfNoHandler) override;
    bool PreTranslateMessage(MSG& message) override;

protected:
    virtual void DoDataExchange(CDataExchange& /*exchange*/) {}

    bool OnCommand(UINT id, int code, HWND control) override;

private:
    bool m_exchanging = false;
};
