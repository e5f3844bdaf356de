#pragma once

#include "toolkit/misc/compressed_bit_array.h"

#include <memory>

/// A sparse grid of bits. The read marks keep a row for each day, and in it a bit for each item of that day.
class CCompressedBitGrid {
public:
    /// As many as an item id can name: 13 bits of day and 19 of sequence.
    static constexpr int kMaxRows = 8192;
    static constexpr int32_t kMaxRowBits = 524288;

    /// A row that was never set reads as ones, except in the mode OpenZeros.
    explicit CCompressedBitGrid(BitMode mode) : m_mode(mode) {}

    bool GetBit(int row, int32_t bit) const;
    void SetBit(int row, int32_t bit, bool value);
    /// Changes the rows that are present, not the grid's own mode. Gives the number of rows.
    int SetMode(BitMode mode);
    void RemoveAll() { m_rows.clear(); }

    void Write(CFlat& flat) const;
    /// The rows come in the mode OpenOnes, whatever mode their bytes give. A damaged grid fails the flat, leaves no
    /// rows and gives false.
    bool Read(CFlat& flat);

private:
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }

    std::vector<std::unique_ptr<CCompressedBitArray>> m_rows;
    BitMode m_mode;
};

/// A dense matrix of bits in the caller's buffer. Each row has more than 32 columns and starts on a word.
class CBitGrid {
public:
    CBitGrid(std::span<uint32_t> data, int32_t rows, int32_t columns);

    bool GetBit(int32_t row, int32_t column) const { return GetRow(row).GetBit(column); }
    void SetBit(int32_t row, int32_t column, bool value) { GetRow(row).SetBit(column, value); }
    bool IsRowAll(int32_t row, bool value) const { return GetRow(row).IsAll(value); }
    void SetRowAll(int32_t row, bool value) { GetRow(row).SetAll(value); }
    /// Shares the grid's buffer.
    CBitArrayOnBuffer GetRow(int32_t row) const;

    std::string Dump() const;

private:
    std::span<uint32_t> m_data;
    int32_t m_rows;
    int32_t m_columns;
};
