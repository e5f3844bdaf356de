/*
 * Drawing calls are not painted here but recorded as steps, each with its own mapping and clip,
 * and collected page by page. A document runs from `BeginDocument` to `PrintDocument` or
 * `DiscardDocument`, its pages from `BeginPage` to `EndPage`, and one state value tracks where the
 * caller stands.
 */
#pragma once

#include "platform/drawing/internal/canvas.h"

#include <QPageLayout>
#include <QTransform>

#include <functional>
#include <vector>

class QPrinter;

/// The canvas of a printer context. It keeps what is drawn until the document is complete, because a job that Qt has
/// begun cannot be withdrawn.
class CPageCanvas : public CCanvas {
public:
    explicit CPageCanvas(QPrinter& printer);

    bool BeginDocument(const QString& name);
    bool BeginPage();
    bool EndPage();
    bool PrintDocument();
    void DiscardDocument();

    void SetMapping(CSize windowExt, const CRect& viewport);

    void Fill(std::span<const CRect> rects, const Pattern& pattern, RasterOp op) override;
    void Blit(const CRect& rect, const QImage& source, const Pattern& pattern, RasterOp op) override;
    void DrawGlyphs(const QRect& bounds, QPoint baseline, const QGlyphRun& glyphs, QRgb color) override;
    int GetDeviceCaps(DeviceCap cap) const override;

protected:
    QRegion GetDrawableRegion() const override;

private:
    enum class State { Idle, InDocument, InPage };

    // `draw` is kept after the call that recorded it has returned, so it must own what it uses: a
    // captured span or reference to a caller's data would dangle.
    struct Step {
        QTransform mapping;
        QRegion clip;
        std::function<void(QPainter&)> draw;
    };
    using Page = std::vector<Step>;

    bool Advance(State from, State to);
    void Record(const QRect& bounds, std::function<void(QPainter&)> draw);

    // Only a reference, so the printer must outlive the canvas.
    QPrinter& m_printer;
    QPageLayout m_layout;
    int m_dotsPerInch;
    QTransform m_mapping;
    State m_state = State::Idle;
    QString m_name;
    std::vector<Page> m_pages;
};
