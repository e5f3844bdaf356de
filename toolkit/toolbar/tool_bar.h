#pragma once

#include "toolkit/toolbar/button_layout.h"
#include "toolkit/toolbar/dyn_bar.h"
#include "toolkit/toolbar/image_well.h"

/// A row of picture buttons that send their commands to the frame.
class CMFCToolBar : public CDynBar {
public:
    static constexpr int kNoButton = -1;

    bool CreateBar(CFrameWnd& parent, uint32_t style, UINT id);
    /// A button must be at least 6 larger than its image each way.
    void SetSizes(CSize button, CSize image);
    /// Centres the buttons in a bar of this height.
    void SetHeight(int height);
    bool LoadBitmap(uint16_t bitmapId);
    /// ID_SEPARATOR makes a separator. The other buttons take the images in order.
    bool SetButtons(std::span<const UINT> ids);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const { return GetButtonInfo(index).id; }
    ToolBarButton GetButtonInfo(int index) const;
    void SetButtonInfo(int index, UINT id, uint16_t style, int image);
    void SetButtonStyle(int index, uint16_t style);
    /// See ButtonLayout.
    CRect GetItemRect(int index) const;
    /// Separators are never hit.
    int HitTest(CPoint point) const;

    void OnUpdateCmdUI(CFrameWnd& target, bool disableIfNoHandler) override;

protected:
    CSize GetButtonSize() const { return m_buttonSize; }
    ButtonLayout GetLayout(uint32_t side) const;
    virtual std::vector<CRect> GetItemRects() const;
    /// Sets the size that the bar asks for, after its buttons or their size have changed.
    virtual void FitToButtons();

    void DoPaint(CDC& dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnCancelMode() override;
    void OnSysColorChange() override;

private:
    bool IsButton(int index) const;
    void ShowPressed(bool pressed);
    void EndPress();

    std::vector<ToolBarButton> m_buttons;
    CImageWell m_imageWell;
    CSize m_buttonSize{24, 22};
    CSize m_imageSize{16, 15};
    int m_pressedButton = kNoButton;
};
