#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

/// The words of three letters and more, in one cell for each pair of first letters. Cells are read when first needed.
///
/// The letters a to z have the codes 1 to 26 and the apostrophe 27. The index file holds, for all 28 by 28 cells, the
/// 32-bit offsets into the data file, then the 16-bit sizes, then the 16-bit breaks: where the words begin whose third
/// letter is "n" or later. A cell lists its words from the third letter on, a byte for each letter:
///
///     code                 a letter; straight after a word's end, the first of a new word
///     code + 28 * level    a letter at a branch, levels 1 to 7, to which later words of the group return
///     code + 224           the last letter of a word
///     254                  the end of a word
///     255                  the start of a group
class CMainDictionary {
public:
    /// Reads the index. Like the other operations, it throws SpellError.
    CMainDictionary(const std::string& indexPath, std::string dataPath);

    bool Contains(std::string_view word);

    /// Visits the words that begin with these two letters, until `visit` answers true; and tells whether it did.
    bool AnyWord(char first, char second, const std::function<bool(std::string_view)>& visit);

private:
    static constexpr int kCodes = 28;

    struct Cell {
        uint32_t offset = 0;
        uint16_t size = 0;
        uint16_t split = 0;
        std::string bytes;
    };

    /// Null when no word begins so.
    const Cell* LoadCell(char first, char second);

    std::string m_dataPath;
    std::array<Cell, kCodes * kCodes> m_cells;
};
