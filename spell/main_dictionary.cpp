/*
 * Looks words up in a compressed dictionary whose words are grouped into cells by their first two
 * letters. The constructor reads just the index; LoadCell fetches a cell's bytes from the data
 * file at first use and keeps them for the object's life. Contains and AnyWord then run a
 * CCellReader over those bytes, which rebuilds one word after another in a single buffer. Contains
 * narrows the work to half a cell and stops early, while AnyWord goes through the whole cell.
 */
#include "spell/main_dictionary.h"

#include "platform/core/byte_order.h"
#include "platform/system/file.h"
#include "spell/spell_error.h"
#include "spell/vtspell.h"

#include <algorithm>

namespace {

constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz'";
constexpr int kCodesPerLevel = 28;
constexpr int kLastLetterLevel = 8;
constexpr uint8_t kWordEnd = 254;
constexpr char kSeparator = '\xFF';

/// The letters that a word takes from its cell.
constexpr size_t kCellLetters = 2;

/// Reads the words of a cell, or of one half of it. Any bytes are safe: one without a meaning is a separator.
class CCellReader {
public:
    /// With a `wanted` word, groups that begin differently are passed over.
    CCellReader(char first, char second, std::string_view bytes, std::string_view wanted = {})
        : m_bytes(bytes.substr(std::min<size_t>(1, bytes.size()))), m_wanted(wanted), m_word{first, second}
    {
    }

    /// Empty at the end. Valid until the next call.
    std::string_view NextWord()
    {
        while (m_next < m_bytes.size()) {
            // Words without a letter beyond the cell's two, and words longer than the buffer, are
            // passed over silently.
            if (Take(m_bytes[m_next++]) && m_length > kCellLetters && m_length <= m_word.size())
                return {m_word.data(), m_length};
        }
        return {};
    }

private:
    /// True when the byte ends a word.
    bool Take(uint8_t byte)
    {
        // Byte 60 gives level 59 / 28 = 2 and letter 59 % 28 = 3, a "d" at level 2. Byte 225 gives
        // level 8 and letter 0, a final "a". Byte 0 gives remainder -1, which becomes a huge
        // size_t and so falls among the separators.
        const int level = (byte - 1) / kCodesPerLevel;
        const size_t letter = (byte - 1) % kCodesPerLevel;
        if (byte == kWordEnd)
            return m_wordEnded = true;
        if (level > kLastLetterLevel || letter >= kAlphabet.size())
            StartGroup();
        else if (level == 0)
            TakePlainLetter(kAlphabet[letter]);
        else
            TakeLetterAtLevel(kAlphabet[letter], level);
        return m_wordEnded;
    }

    void TakePlainLetter(char letter)
    {
        if (m_wordEnded)
            StartWord();
        // Until the group's first branch or final letter, one letter that differs from the wanted
        // word rules the group out. Reading goes on at the next separator, which resets the word,
        // so the letter appended below does no harm. Without another separator m_next becomes npos
        // and the reader ends.
        if (m_inSharedStart && !m_wanted.empty() && (m_length >= m_wanted.size() || m_wanted[m_length] != letter))
            m_next = m_bytes.find(kSeparator, m_next);
        Append(letter);
    }

    // A level deeper than the current one records the present length as its branch point; the same
    // or a lower level goes back to the recorded one. In cell "ca", a plain "r" and "e" at level 1
    // give "care" with branch point 3; after the word's end, "t" at level 1 cuts back to "car" and
    // gives "cart".
    void TakeLetterAtLevel(char letter, int level)
    {
        m_inSharedStart = false;
        // The final level has no slot in m_branches, so it must not reach the indexing below; its
        // letter just extends the current word.
        m_wordEnded = level == kLastLetterLevel;
        if (!m_wordEnded) {
            if (level > m_level)
                m_branches[level] = m_length;
            // A level that was never recorded holds 0; the cell's own two letters must survive
            // even then.
            m_length = std::max(m_branches[level], kCellLetters);
            m_level = level;
        }
        Append(letter);
    }

    // The length goes on counting when the buffer is full, which is how NextWord recognises an
    // overlong word.
    void Append(char letter)
    {
        if (m_length < m_word.size())
            m_word[m_length] = letter;
        ++m_length;
    }

    void StartWord()
    {
        m_length = kCellLetters;
        m_level = 0;
        m_wordEnded = false;
    }

    void StartGroup()
    {
        StartWord();
        m_inSharedStart = true;
    }

    std::string_view m_bytes;
    size_t m_next = 0;
    std::string_view m_wanted;
    std::array<char, kMaxSpellWord> m_word;
    size_t m_length = kCellLetters;
    std::array<size_t, kLastLetterLevel> m_branches{};
    int m_level = 0;
    bool m_wordEnded = false;
    bool m_inSharedStart = true;
};

template <class Number>
Number TakeLittleEndian(std::string_view& bytes, const char* whenShort)
{
    if (bytes.size() < sizeof(Number))
        throw SpellError{whenShort};
    const Number value = GetLittleEndian<Number>(bytes);
    bytes.remove_prefix(sizeof(Number));
    return value;
}

std::string ReadCellBytes(const std::string& path, uint32_t offset, uint16_t size)
{
    CFile file;
    if (file.Open(path, FileMode::Read) != FileError::None)
        throw SpellError{"Can not open the dictionary data file."};
    std::string bytes(size, '\0');
    try {
        file.Seek(offset);
        if (file.Read(bytes.data(), size) == size)
            return bytes;
    } catch (const CFileException& failure) {
        if (failure.GetCause() == FileError::BadSeek)
            throw SpellError{"Error positioning in the main dictionary file"};
    }
    // Reached by a short read as well as by a failure other than a bad seek.
    throw SpellError{"Error reading the main dictionary"};
}

} // namespace

CMainDictionary::CMainDictionary(const std::string& indexPath, std::string dataPath) : m_dataPath(std::move(dataPath))
{
    std::string contents;
    if (ReadWholeFile(indexPath, contents) != FileError::None)
        throw SpellError{"Can not open the dictionary index file."};

    std::string_view index = contents;
    // The index is stored by column, hence three passes: 784 offsets, 784 sizes and 784 breaks,
    // 6272 bytes in all. Anything after that is ignored.
    for (Cell& cell : m_cells)
        cell.offset = TakeLittleEndian<uint32_t>(index, "Error reading the index pointers from the dictionary file");
    for (Cell& cell : m_cells)
        cell.size = TakeLittleEndian<uint16_t>(index, "Error reading the index sizes from the dictionary file");
    for (Cell& cell : m_cells)
        cell.split = TakeLittleEndian<uint16_t>(index, "Error reading the index break data from the dictionary file");
}

bool CMainDictionary::Contains(std::string_view word)
{
    const Cell* cell = word.size() > kCellLetters ? LoadCell(word[0], word[1]) : nullptr;
    if (!cell)
        return false;

    const char third = word[kCellLetters];
    // An apostrophe has no place in the order by third letter, so such a word is sought in the
    // whole cell, without the early stop.
    const bool isOrdered = third != '\'';
    std::string_view range = cell->bytes;
    if (isOrdered)
        range = third >= 'n' ? range.substr(std::min(cell->split, cell->size)) : range.substr(0, cell->split);

    CCellReader reader(word[0], word[1], range, word);
    for (std::string_view candidate; !(candidate = reader.NextWord()).empty();) {
        if (candidate == word)
            return true;
        // The order is relied on only among words of equal length: once one of them has a later
        // third letter, the word cannot follow.
        if (isOrdered && candidate.size() == word.size() && candidate[kCellLetters] > third)
            break;
    }
    return false;
}

// The view passed to `visit` points into the reader's buffer and changes with the next word, so a
// visitor that keeps a word must copy it.
bool CMainDictionary::AnyWord(char first, char second, const std::function<bool(std::string_view)>& visit)
{
    const Cell* cell = LoadCell(first, second);
    if (!cell)
        return false;
    CCellReader reader(first, second, cell->bytes);
    for (std::string_view word; !(word = reader.NextWord()).empty();) {
        if (visit(word))
            return true;
    }
    return false;
}

const CMainDictionary::Cell* CMainDictionary::LoadCell(char first, char second)
{
    const size_t row = kAlphabet.find(first);
    const size_t column = kAlphabet.find(second);
    if (row == std::string_view::npos || column == std::string_view::npos)
        return nullptr;
    // The column is counted from 1 and the row from 0: "ca" has row 2 and column 0, so its cell is
    // 2 * 28 + 0 + 1 = 57.
    Cell& cell = m_cells[row * kCodes + column + 1];
    if (cell.size == 0)
        return nullptr;
    // A failed read throws before the assignment, so the cell stays empty and the next lookup
    // tries again.
    if (cell.bytes.empty())
        cell.bytes = ReadCellBytes(m_dataPath, cell.offset, cell.size);
    return &cell;
}
