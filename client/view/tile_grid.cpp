/*
 * Works out how many equal columns hold the tiles and where each tile goes. The names set the
 * width at first; if that leaves less than 60 pixels for the outline below, Squeeze starts over
 * from the number of rows that fit.
 */
#include "client/view/tile_grid.h"

#include <algorithm>

namespace {

constexpr int kLeft = 6;
constexpr int kGap = 4;
constexpr int kSideMargins = 8;
constexpr int kBottomMargin = 5;
constexpr int kNameSlack = 5;
constexpr int kLeastOutlineHeight = 60;
constexpr int kLeastColumnWidth = 44;
constexpr int kLeastSqueezedWidth = 80;

int DivideRoundingUp(int dividend, int divisor)
{
    // Seven tiles in three columns give (7 + 2) / 3 = 3 rows.
    return (dividend + divisor - 1) / divisor;
}

int GetMinimumNameWidth(const TileForm& form)
{
    return form.MeasureName(form.IsLarge() ? "Minimum" : "Minimum Width");
}

} // namespace

CTileGrid::CTileGrid(const TileForm& form, CSize window, int count, int nameWidth) : m_form(form), m_count(count)
{
    const int usableWidth = window.cx - kSideMargins;
    const int wanted = std::max(GetMinimumNameWidth(form), nameWidth + kNameSlack) + form.trimWidth;
    const int width = std::max(std::min(wanted, usableWidth - kGap), 1);
    m_columns = std::max(usableWidth / (width + kGap), 1);
    // Spreads what is left over: with 420 usable and 96 wanted, four columns fit and each tile
    // grows to 101.
    m_tileWidth = std::max(usableWidth / m_columns - kGap, 1);

    if (window.cy - kTop - DivideRoundingUp(count, m_columns) * GetRowStep() < kLeastOutlineHeight)
        Squeeze(window);
}

void CTileGrid::Squeeze(CSize window)
{
    const int mostColumns = std::max((window.cx - kSideMargins) / kLeastColumnWidth, 1);
    const int rowsThatFit = (window.cy - kTop - kLeastOutlineHeight) / GetRowStep();
    // The column limit can force more rows than fit: 25 tiles in at most 10 columns need 3 rows,
    // even if there is room for 2.
    const int rows = std::max({rowsThatFit, DivideRoundingUp(m_count, mostColumns), 1});
    m_columns = std::max(DivideRoundingUp(m_count, rows), 1);
    m_tileWidth = std::max((window.cx - (m_columns + 1) * kGap) / m_columns, kLeastSqueezedWidth);
    m_squeezed = true;
}

int CTileGrid::GetRowStep() const
{
    return m_form.height + kGap;
}

CPoint CTileGrid::GetPlace(int index) const
{
    return {kLeft + index % m_columns * (m_tileWidth + kGap), kTop + index / m_columns * GetRowStep()};
}

int CTileGrid::GetAreaHeight() const
{
    const int height = GetPlace(m_count - 1).y + m_form.height + kBottomMargin;
    // A squeezed grid gives up the minimum height, which would take room from the outline again.
    return m_squeezed ? height : std::max(height, m_form.minimumAreaHeight);
}
