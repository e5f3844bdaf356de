#pragma once

#include "platform/drawing/font.h"
#include "toolkit/poly/poly.h"

/// A host that draws its pages as a stack of cards with a tab for each along the bottom edge. Its template leaves
/// 4 dialog units free to the right of the pages and 14 below them.
class CPolyTab : public CPolyParent {
public:
    /// `id` names both the template and the string of the labels.
    bool Create(UINT id, CWnd* parent, bool modal);

    void SelectPage(int index) override;
    bool StepPage(int step) override;

    /// Between the tab's slanted sides.
    CRect GetTabRect(int index) const;
    /// For a changed label. The tab keeps its width.
    void InvalidateTab(int index);

protected:
    /// Each label ends with "|".
    virtual std::string GetTabLabels() const { return m_labels; }

    bool OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnCtlColor(ControlColors& colors) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    /// Top left, bottom left, bottom right, top right.
    using TabShape = std::array<CPoint, 4>;

    std::vector<std::string> SplitLabels() const;
    void Layout();
    TabShape GetRaisedTab() const;
    void DrawPageFrame(CDC& dc) const;
    void DrawTabs(CDC& dc) const;

    std::string m_labels;
    CRect m_pageRect;
    std::vector<TabShape> m_tabs;
};
