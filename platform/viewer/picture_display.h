#pragma once

#include "platform/drawing/bitmap.h"
#include "platform/viewer/display.h"

/// A picture at its own size.
class CPictureDisplay : public CDisplay {
public:
    explicit CPictureDisplay(CBitmap picture) : m_picture(std::move(picture)) {}

    CSize Layout(CSize window, CPoint& origin) override;
    CSize GetPage(CSize window) const override;
    void Draw(CDC& dc, const CRect& window, CPoint origin) const override;
    /// Shrunk to the page if need be.
    bool Print(CPrinterDC& dc, CSize page) override;
    void Copy() const override;

private:
    CBitmap m_picture;
};
