#pragma once

#include "platform/window/window.h"

/// A row of column titles above a body window, which it owns. The first column takes what the others leave, so those
/// stay at the right edge.
class CHeaderWnd : public CWnd {
public:
    /// String `id` holds the titles, and the next one a sample text that gives the width of each column after the
    /// first. Every title and sample ends with "|".
    void LoadColumns(int id);
    void CreateBody(std::unique_ptr<CWnd> view);
    CWnd* GetBody() const { return m_body.get(); }

    int GetColumnX(int column) const;
    /// Without the titles the body takes the whole window.
    void ShowTitleRow(bool show);

protected:
    bool PreCreateWindow(CREATESTRUCT& create) override;
    void OnSize(SizeType type, int width, int height) override;
    bool OnEraseBkgnd(CDC& dc) override;
    void OnPaint() override;

private:
    struct Column {
        std::string title;
        int fromRight = 0;
    };

    void PlaceBody();

    std::unique_ptr<CWnd> m_body;
    std::vector<Column> m_columns;
    int m_titleHeight = 0;
    bool m_showsTitles = true;
};
