#pragma once

#include "platform/frames/command_ids.h"
#include "platform/window/window.h"

/// Rows of panes, one above the other, with a bar between them that the user drags. Each row gets its ideal height
/// and the last one what is left; a row that would be lower than its minimum is closed.
class CSplitterWnd : public CWnd {
public:
    bool CreateStatic(CWnd& parent, int rows, UINT id = AFX_IDW_PANE_FIRST);
    /// Creates the window of `view`, which stays the caller's, as a visible child. Its class is the one that its
    /// PreCreateWindow names.
    bool CreateView(int row, CWnd& view, CSize size);
    void SetRowInfo(int row, int idealHeight, int minimumHeight);
    CWnd* GetPane(int row) const;

protected:
    void OnSize(SizeType type, int width, int height) override;
    void OnPaint() override;
    /// Passes the focus on to the first pane.
    void OnSetFocus(HWND previous) override;
    bool OnSetCursor(HWND window, int hitCode, UINT mouseMessage) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    struct Row {
        int idealHeight = 0;
        int minimumHeight = 0;
        int top = 0;
        int bottom = 0;
    };

    static constexpr int kNoRow = -1;

    bool IsRow(int row) const;
    /// The row whose lower bar lies at this height.
    int GetRowAboveBar(int y) const;
    void RecalcLayout();

    std::vector<Row> m_rows;
    int m_draggedRow = kNoRow;
    int m_dragOffset = 0; ///< From the bottom of the dragged row to the pointer.
};
