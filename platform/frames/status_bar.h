#pragma once

#include "platform/frames/control_bar.h"

#include <span>

/// The line at the bottom of a frame. Its window text is the message, which gets the width that the indicator panes
/// to its right leave.
class CStatusBar : public CControlBar {
public:
    bool Create(CFrameWnd& parent);

    /// The first id is ID_SEPARATOR, for the message. Each other pane is as wide as the string with its id, and shows
    /// the text that the update handler of that id gives it, or none. False when a string is missing.
    bool SetIndicators(std::span<const UINT> ids);
    std::string GetPaneText(size_t index) const;

    void OnUpdateCmdUI(CFrameWnd& target, bool disableIfNoHandler) override;

protected:
    void DoPaint(CDC& dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Indicator {
        UINT id;
        std::string text;
    };

    void FitHeightToFont();

    std::vector<Indicator> m_indicators;
};
