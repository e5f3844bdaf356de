#pragma once

#include "toolkit/toolbar/dyn_tool_bar.h"
#include "toolkit/toolbar/popup_tip.h"

/// A dockable toolbar that shows the prompt of the button on which the pointer rests, as a tip or on the status line.
/// It has no timer: it looks on every idle pass, and keeps those coming while it waits.
class CToolTipBar : public CDynToolBar {
public:
    ~CToolTipBar() override;

    int GetDelay() const { return m_delay; }
    void SetDelay(int milliseconds) { m_delay = milliseconds; }
    bool GetStatusHelp() const { return m_statusHelp; }
    void SetStatusHelp(bool on) { m_statusHelp = on; }
    bool GetShowTips() const { return m_showTips; }
    void SetShowTips(bool on) { m_showTips = on; }
    TipStyle GetTipStyle() const { return m_tipStyle; }
    void SetTipStyle(TipStyle style) { m_tipStyle = style; }
    bool IsBarShown() const { return GetStyle() & WS_VISIBLE; }
    void ShowBar(bool show);

    /// Notes a button whose place is taken by a child control with the button's id.
    void AddControlIndex(int index) { m_controlIndices.push_back(index); }

protected:
    void OnIdleUpdateCmdUI() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;

private:
    static constexpr UINT kNoCommand = 0;
    /// The pointer has left a current button but not the bar.
    static constexpr UINT kBetweenButtons = ~UINT{0};

    /// True asks for another pass.
    bool CheckHover();
    bool CanShowHelp() const;
    int FindControlAt(CPoint point) const;
    /// Whether the pointer has rested long enough on a button that is not the current one.
    bool HasRested();
    void ShowHelp(int index);
    CPoint GetTipPosition(const CRect& button) const;
    void NoteClick(CPoint point);
    void HideTip(bool forgetCommand);
    void CloseTipWindow();

    std::vector<int> m_controlIndices;
    bool m_statusHelp = false;
    bool m_showTips = true;
    int m_delay = 1000;
    TipStyle m_tipStyle = TipStyle::Rectangle;

    UINT m_currentCommand = kNoCommand; ///< Whose help shows, or was clicked away.
    bool m_afterClick = false;
    bool m_pressed = false;
    bool m_helpShown = false;
    std::optional<int64_t> m_hoverStart;
    HWND m_tip = kNoWindow;
};
