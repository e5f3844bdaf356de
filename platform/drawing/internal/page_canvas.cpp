/*
 * Records drawing as steps, page by page, and replays them when the document is printed. Advance
 * enforces the order of calls: a document is begun, its pages are begun and ended in turn, and
 * then it is printed. Outside a page the drawable region is empty, so Record drops what is drawn
 * there. Each step carries its own mapping and clip, so later changes to either leave it alone.
 */
#include "platform/drawing/internal/page_canvas.h"

#include "platform/drawing/internal/pixels.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPrinter>

#include <utility>

CPageCanvas::CPageCanvas(QPrinter& printer)
    : m_printer(printer), m_layout(printer.pageLayout()), m_dotsPerInch(printer.resolution())
{
}

bool CPageCanvas::Advance(State from, State to)
{
    if (m_state != from)
        return false;
    m_state = to;
    return true;
}

bool CPageCanvas::BeginDocument(const QString& name)
{
    m_name = name;
    // Validity is tested first, so that an invalid printer leaves the state at Idle.
    return m_printer.isValid() && Advance(State::Idle, State::InDocument);
}

bool CPageCanvas::BeginPage()
{
    if (!Advance(State::InDocument, State::InPage))
        return false;
    m_pages.emplace_back();
    return true;
}

bool CPageCanvas::EndPage()
{
    return Advance(State::InPage, State::InDocument);
}

bool CPageCanvas::PrintDocument()
{
    if (!Advance(State::InDocument, State::Idle))
        return false;
    // The pages are taken out before anything can fail, so a failed print leaves none behind for
    // the next document.
    const std::vector<Page> pages = std::exchange(m_pages, {});
    m_printer.setDocName(m_name);
    m_printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&m_printer))
        return false;

    bool printed = true;
    for (const Page& page : pages) {
        // Beginning the painter has already opened the first page, so two pages need one newPage
        // call. A failure is remembered while the remaining pages are still replayed.
        if (&page != &pages.front())
            printed = m_printer.newPage() && printed;
        for (const Step& step : page) {
            // The painter reads the clip in the coordinates of the current transform, so the
            // mapping has to be set first.
            painter.setTransform(step.mapping);
            painter.setClipRegion(step.clip);
            step.draw(painter);
        }
    }
    return painter.end() && printed;
}

void CPageCanvas::DiscardDocument()
{
    m_pages.clear();
    m_state = State::Idle;
}

void CPageCanvas::SetMapping(CSize windowExt, const CRect& viewport)
{
    // Such extents would divide by zero or give a mapping that GetDrawableRegion cannot invert.
    // The previous mapping stays in force.
    if (windowExt.cx <= 0 || windowExt.cy <= 0 || viewport.IsRectEmpty())
        return;
    // Points are scaled first, then moved: with a window 1000 wide and a viewport 500 wide at left
    // 100, x = 200 lands on 100 + 200 * 0.5 = 200.
    m_mapping = QTransform::fromTranslate(viewport.left, viewport.top)
                    .scale(static_cast<qreal>(viewport.Width()) / windowExt.cx,
                           static_cast<qreal>(viewport.Height()) / windowExt.cy);
}

void CPageCanvas::Record(const QRect& bounds, std::function<void(QPainter&)> draw)
{
    const QRegion clip = GetClip();
    // A clip that intersects anything implies an open page, so there is a last page to append to.
    if (clip.intersects(bounds))
        m_pages.back().push_back({m_mapping, clip, std::move(draw)});
}

void CPageCanvas::Fill(std::span<const CRect> rects, const Pattern& pattern, RasterOp op)
{
    // The other operations would have to read the paper.
    if (op != PATCOPY)
        return;
    // The steps run after this call has returned, so they hold copies of the brush and rectangle.
    const QBrush brush = pattern.tile.isNull() ? QBrush(QColor(pattern.color)) : QBrush(pattern.tile);
    for (const CRect& rect : rects)
        Record(ToQRect(rect), [rect, brush](QPainter& painter) { painter.fillRect(ToQRect(rect), brush); });
}

void CPageCanvas::Blit(const CRect& rect, const QImage& source, const Pattern&, RasterOp op)
{
    QImage onPaper(source.size(), QImage::Format_RGB32);
    onPaper.fill(Qt::white);
    // White stands in for the paper as the target, so an operation such as s & d leaves the source
    // unchanged.
    for (int y = 0; y < source.height(); ++y)
        CombineRow(op, GetRow(onPaper, y), GetRow(source, y), nullptr, source.width());
    Record(ToQRect(rect), [rect, onPaper](QPainter& painter) { painter.drawImage(ToQRect(rect), onPaper); });
}

void CPageCanvas::DrawGlyphs(const QRect& bounds, QPoint baseline, const QGlyphRun& glyphs, QRgb color)
{
    Record(bounds, [=](QPainter& painter) {
        painter.setPen(QColor(color));
        painter.drawGlyphRun(baseline, glyphs);
    });
}

int CPageCanvas::GetDeviceCaps(DeviceCap cap) const
{
    switch (cap) {
    case HORZSIZE:
        return qRound(m_layout.fullRect(QPageLayout::Millimeter).width());
    case VERTSIZE:
        return qRound(m_layout.fullRect(QPageLayout::Millimeter).height());
    case HORZRES:
        return m_layout.fullRectPixels(m_dotsPerInch).width();
    case VERTRES:
        return m_layout.fullRectPixels(m_dotsPerInch).height();
    case LOGPIXELSX:
    case LOGPIXELSY:
        return m_dotsPerInch;
    case BITSPIXEL:
        return kTrueColorBits;
    case PLANES:
        break;
    }
    return 1;
}

QRegion CPageCanvas::GetDrawableRegion() const
{
    if (m_state != State::InPage)
        return {};
    // Clipping is done in mapped units, hence the inverse: at a scale of 0.5, a page 1000 dots
    // wide spans 2000 units.
    return m_mapping.inverted().mapRect(m_layout.fullRectPixels(m_dotsPerInch));
}
