#pragma once

#include "platform/drawing/font.h"
#include "platform/viewer/display.h"
#include "platform/viewer/documents.h"

#include <optional>

/// A text or a hex dump, with a selection and marks. Its steps are columns and rows.
class CTextDisplay : public CDisplay {
public:
    explicit CTextDisplay(std::unique_ptr<CRowDocument> document);

    CSize Layout(CSize window, CPoint& origin) override;
    CSize GetPage(CSize window) const override;
    void Draw(CDC& dc, const CRect& window, CPoint origin) const override;
    bool Print(CPrinterDC& dc, CSize page) override;
    void Copy() const override;

    const CRowDocument& GetDocument() const { return *m_document; }

    /// Starts the selection at that point of the window, or extends it to there.
    void SelectAt(CPoint point, CPoint origin, bool extend);
    void SelectAll();
    /// The columns and the row in which the selection begins.
    CRect GetSelectionPlace() const;

    /// Both select what they find.
    bool Find(const ViewerSearch& search);
    bool GoToMark(MarkStep step);
    /// In the order of the text.
    void AddMark(size_t start, size_t end) { m_marks.push_back({start, end}); }

private:
    struct Range {
        size_t start;
        size_t end;
    };

    Range GetSelection() const;
    void Select(Range range);
    /// Of the row's end for a position beyond it.
    int GetColumn(int row, size_t position) const;
    void DrawRow(CDC& dc, int row, CPoint at) const;
    std::optional<size_t> FindText(const ViewerSearch& search, size_t from) const;

    std::unique_ptr<CRowDocument> m_document;
    CFont m_font;
    CSize m_cell;
    int m_columns = 1;
    size_t m_anchor = 0;
    size_t m_caret = 0;
    std::vector<Range> m_marks;
};
