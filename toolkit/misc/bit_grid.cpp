/*
 * Keeps rows of bits in two ways: a sparse grid that creates a compressed row at its first SetBit,
 * and a dense matrix laid over the caller's words. In the sparse grid a null pointer stands for a
 * row that was never set. Write saves a bit array of which rows exist, then the existing rows, and
 * Read relies on that order. The dense grid owns no bits: a change made through GetRow lands in
 * the caller's buffer.
 */
#include "toolkit/misc/bit_grid.h"

#include "net/flat.h"
#include "platform/core/diagnostics.h"

namespace {

constexpr int kGrowBy = 2;
/// Whatever the grid's own mode, so that what lies past a row that was read is unread.
constexpr BitMode kReadRowMode = BitMode::OpenOnes;

} // namespace

bool CCompressedBitGrid::GetBit(int row, int32_t bit) const
{
    if (VT_ASSERT(row >= 0) && row < GetRowCount() && m_rows[row])
        return m_rows[row]->GetBit(bit);
    return m_mode != BitMode::OpenZeros;
}

void CCompressedBitGrid::SetBit(int row, int32_t bit, bool value)
{
    if (!VT_ASSERT(row >= 0 && row < kMaxRows && bit >= 0 && bit < kMaxRowBits))
        return;

    if (row >= GetRowCount())
        m_rows.resize(row + 1);
    if (!m_rows[row])
        m_rows[row] = std::make_unique<CCompressedBitArray>(0, false, m_mode, kGrowBy);
    m_rows[row]->SetBit(bit, value);
}

int CCompressedBitGrid::SetMode(BitMode mode)
{
    for (const auto& row : m_rows) {
        if (row)
            row->SetMode(mode);
    }
    return GetRowCount();
}

void CCompressedBitGrid::Write(CFlat& flat) const
{
    CBitArray present(GetRowCount(), false, BitMode::Growing, kGrowBy);
    for (int row = 0; row < GetRowCount(); ++row)
        present.SetBit(row, m_rows[row] != nullptr);
    present.Write(flat, BitForm::Full);

    for (const auto& row : m_rows) {
        if (row)
            row->Write(flat, BitForm::Compact);
    }
}

bool CCompressedBitGrid::Read(CFlat& flat)
{
    RemoveAll();
    const CBitArray present(flat);
    if (present.GetSize() > kMaxRows)
        flat.SetFailed();

    // Absent rows are appended too, so that an index in m_rows stays the row number: presence bits
    // 1, 0, 1 give a row, a null and a row. A count above kMaxRows has failed the flat by now, so
    // the loop adds nothing.
    for (int row = 0; row < present.GetSize() && !flat.HasFailed(); ++row) {
        m_rows.emplace_back();
        if (!present.GetBit(row))
            continue;
        // A row of the first version brings the mode that its bytes give.
        m_rows[row] = std::make_unique<CCompressedBitArray>(flat, BitForm::Compact, kGrowBy, kReadRowMode);
        m_rows[row]->SetMode(kReadRowMode);
    }
    if (flat.HasFailed())
        RemoveAll();
    return !flat.HasFailed();
}

CBitGrid::CBitGrid(std::span<uint32_t> data, int32_t rows, int32_t columns)
    : m_data(data), m_rows(rows), m_columns(columns)
{
    // Three rows of 40 columns need 3 * 2 = 6 words. With fewer, the grid is left with no rows,
    // and GetRow gives an empty array for any index.
    if (!VT_ASSERT(rows >= 0 && columns >= 0 &&
                   data.size() >= static_cast<size_t>(rows) * CBitArray::WordsFor(columns)))
        m_rows = 0;
}

CBitArrayOnBuffer CBitGrid::GetRow(int32_t row) const
{
    if (!VT_ASSERT(row >= 0 && row < m_rows))
        return {};
    // The span runs on to the end of the data, so m_columns alone says where the row stops.
    return {m_columns, m_data.subspan(static_cast<size_t>(row) * CBitArray::WordsFor(m_columns))};
}

std::string CBitGrid::Dump() const
{
    std::string text = Format("CBitGrid: Rows = %d Cols = %d\r\n", m_rows, m_columns);
    for (int32_t row = 0; row < m_rows; ++row)
        text += Format("Row #%d all set is %d\r\n%s", row, IsRowAll(row, true), GetRow(row).Dump());
    return text + "\r\n";
}
