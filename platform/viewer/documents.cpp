/*
 * Turns the contents of a file into rows, either as wrapped text or as a hexadecimal dump.
 * Positions refer to the finished text, and GetRow cuts a row out between its own start and that
 * of the next. Text rows depend on the width given to FitRowsTo and are kept as a list of starts,
 * while dump rows have one fixed length and are formatted when asked for. Wrapping and ExpandRow
 * share AdvanceColumn, so they agree on where a tab ends.
 */
#include "platform/viewer/documents.h"

#include "platform/core/code_page.h"

#include <algorithm>

namespace {

constexpr int kTabWidth = 8;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kEndOfFileMark = '\x1A';

constexpr size_t kBytesPerRow = 16;
constexpr size_t kOffsetDigits = 8;
constexpr size_t kValuesColumn = kOffsetDigits + 2;
constexpr size_t kCharactersColumn = kValuesColumn + 3 * kBytesPerRow + 1;
// Comes to 76: the values start at 10, the characters at 10 + 48 + 1 = 59, and 16 characters and a
// line break follow.
constexpr size_t kHexRowLength = kCharactersColumn + kBytesPerRow + 1;

bool IsControl(char character)
{
    // The cast matters where char is signed: a byte from 0x80 up would be negative and count as a
    // control character.
    return static_cast<unsigned char>(character) < ' ' || character == '\x7F';
}

bool IsUtf8(std::string_view text)
{
    int missing = 0;
    for (const unsigned char byte : text) {
        const bool continues = (byte & 0xC0) == 0x80;
        if (continues != (missing > 0))
            return false;
        // Counts the continuation bytes still due: 0xC3 asks for 1, 0xE2 for 2 and 0xF0 for 3.
        // Text that ends while some are due is refused.
        missing = continues ? missing - 1 : (byte >= 0xC0) + (byte >= 0xE0) + (byte >= 0xF0);
    }
    return missing == 0;
}

void WriteHex(char* digits, size_t count, size_t value)
{
    // Fills from the right, so short values get leading zeros and digits beyond the count are
    // lost.
    for (; count > 0; value >>= 4)
        digits[--count] = "0123456789ABCDEF"[value & 0xF];
}

} // namespace

std::string CRowDocument::GetRow(int row) const
{
    std::string text = GetText(GetRowStart(row), GetRowStart(row + 1) - GetRowStart(row));
    if (text.ends_with('\n'))
        text.pop_back();
    return text;
}

CTextDocument::CTextDocument(std::string_view contents)
{
    if (contents.starts_with(kByteOrderMark))
        contents.remove_prefix(kByteOrderMark.size());
    if (contents.ends_with(kEndOfFileMark))
        contents.remove_suffix(1);

    char previous = 0;
    for (const char character : IsUtf8(contents) ? Utf8ToAnsi(contents) : std::string(contents)) {
        // A '\r' becomes the line break and a '\n' right after it is dropped, so "a\r\nb", "a\rb"
        // and "a\nb" all end up the same.
        if (character != '\n' || previous != '\r')
            m_text += character == '\r' ? '\n' : character;
        previous = character;
    }
}

std::string CTextDocument::GetText(size_t start, size_t length) const
{
    return m_text.substr(std::min(start, m_text.size()), length);
}

int CTextDocument::FitRowsTo(int columns)
{
    if (columns == m_columns)
        return columns;
    m_columns = columns;
    m_rowStarts = {0};

    size_t lastBreak = 0;
    int column = 0;
    for (size_t at = 0; at < m_text.size();) {
        const char character = m_text[at];
        const size_t start = m_rowStarts.back();
        column = AdvanceColumn(column, character);
        if (character == '\n') {
            ++at;
        } else if (column > columns && character != ' ' && at > start) {
            // Goes back to just after the last space or tab of this row, or cuts the word when
            // there is none. With 5 columns, "ab cdef" overflows at 'e' and the next row starts at
            // 3, with 'c'. Spaces may hang over the edge, and the test against start gives each
            // row at least one character, so the loop advances at any width.
            at = lastBreak > start ? lastBreak : at;
        } else {
            ++at;
            if (character == ' ' || character == '\t')
                lastBreak = at;
            continue;
        }
        // A line break at the very end starts no empty row after it.
        if (at < m_text.size())
            m_rowStarts.push_back(at);
        column = 0;
    }
    return columns;
}

size_t CTextDocument::GetRowStart(int row) const
{
    // The row after the last one starts at the end of the text, which gives GetRow the length of
    // the last row.
    return row < GetRowCount() ? m_rowStarts[row] : m_text.size();
}

int CTextDocument::GetRowAt(size_t position) const
{
    // The starts are in rising order, so the row is the one before the first start beyond the
    // position. With starts 0 and 3, position 2 is in row 0 and position 3 in row 1.
    return std::max(static_cast<int>(std::ranges::upper_bound(m_rowStarts, position) - m_rowStarts.begin()) - 1, 0);
}

size_t CHexDocument::GetLength() const
{
    return GetRowStart(GetRowCount());
}

std::string CHexDocument::GetText(size_t start, size_t length) const
{
    const size_t end = std::min(start + length, GetLength());
    if (start >= end)
        return {};
    std::string text;
    // Formats only the rows that the range touches: in a long enough dump, 100 characters from 80
    // need rows 1 and 2, cut from 4 on.
    for (size_t row = start / kHexRowLength; row * kHexRowLength < end; ++row)
        text += FormatRow(row);
    return text.substr(start % kHexRowLength, end - start);
}

int CHexDocument::FitRowsTo(int)
{
    // The width is fixed whatever is asked for; 75 leaves out the line break.
    return kHexRowLength - 1;
}

int CHexDocument::GetRowCount() const
{
    // Rounds up, so 17 bytes take 2 rows.
    return static_cast<int>((m_contents.size() + kBytesPerRow - 1) / kBytesPerRow);
}

size_t CHexDocument::GetRowStart(int row) const
{
    return std::min(row, GetRowCount()) * kHexRowLength;
}

int CHexDocument::GetRowAt(size_t position) const
{
    return std::min(static_cast<int>(position / kHexRowLength), GetRowCount() - 1);
}

std::string CHexDocument::FormatRow(size_t row) const
{
    // A short last row keeps its blanks, so rows are equally long and a position follows from the
    // row number alone.
    std::string text(kHexRowLength, ' ');
    text.back() = '\n';
    WriteHex(text.data(), kOffsetDigits, row * kBytesPerRow);
    const std::string_view bytes = m_contents.substr(row * kBytesPerRow, kBytesPerRow);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto value = static_cast<unsigned char>(bytes[i]);
        WriteHex(&text[kValuesColumn + 3 * i], 2, value);
        text[kCharactersColumn + i] = IsControl(bytes[i]) || value > '~' ? '.' : bytes[i];
    }
    return text;
}

int AdvanceColumn(int column, char character)
{
    // A tab goes on to the next multiple of 8: from 3 to 8, and from 8 to 16.
    return character == '\t' ? column + kTabWidth - column % kTabWidth : column + 1;
}

std::string ExpandRow(std::string_view row)
{
    std::string cells;
    for (const char character : row) {
        if (character == '\t')
            cells.resize(AdvanceColumn(static_cast<int>(cells.size()), character), ' ');
        else
            cells += IsControl(character) ? '.' : character;
    }
    return cells;
}
