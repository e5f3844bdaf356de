/*
 * Stores a bit array without its uniform 32-bit words. Each word has a bit in m_allSet and one in
 * m_allClear; a word flagged in neither keeps its bits in m_stored, packed in order, so its place
 * there is its number less the flagged words before it. SetBit expands a flagged word before
 * changing it and may compress it again afterwards. No word may be flagged in both arrays, which
 * Read checks along with the sizes.
 */
#include "toolkit/misc/compressed_bit_array.h"

#include "net/flat.h"
#include "platform/core/diagnostics.h"

#include <algorithm>

namespace {

constexpr int kWordBits = CBitArray::kWordBits;
constexpr uint32_t kAllOnes = ~uint32_t{0};
constexpr int kFlagsGrowBy = 2;

constexpr uint8_t kStoredTag = 'C';
constexpr uint8_t kStoredVersion = 2;
/// Knew only the full form.
constexpr uint8_t kFirstStoredVersion = 1;

} // namespace

// No word is stored at first: 40 bits filled with ones are two flags in m_allSet and an empty
// m_stored.
CCompressedBitArray::CCompressedBitArray(int32_t size, bool fill, BitMode mode, int growBy)
    : m_stored(0, fill, mode, growBy), m_allSet(CBitArray::WordsFor(size), fill, mode, kFlagsGrowBy),
      m_allClear(CBitArray::WordsFor(size), !fill, mode, kFlagsGrowBy), m_size(std::max(size, 0))
{
    SetMode(mode);
}

CCompressedBitArray::CCompressedBitArray(CFlat& flat, BitForm form, int growBy, BitMode mode)
{
    // The result is dropped here, so the caller has to ask the flat whether reading failed.
    Read(flat, form, growBy, mode);
}

void CCompressedBitArray::SetMode(BitMode mode)
{
    // The flags grow so that the words in between are compressed to what the array reads past its end.
    const bool ones = mode == BitMode::OpenOnes;
    m_stored.SetMode(mode);
    m_allSet.SetMode(ones ? BitMode::OpenOnes : BitMode::OpenZeros);
    m_allClear.SetMode(ones ? BitMode::OpenZeros : BitMode::OpenOnes);
}

int CCompressedBitArray::CountFlaggedBefore(int word) const
{
    return m_allSet.CountBefore(word, true) + m_allClear.CountBefore(word, true);
}

int CCompressedBitArray::StoredWordIndex(int word) const
{
    VT_ASSERT(!IsFlagged(word));
    return word - CountFlaggedBefore(word);
}

int32_t CCompressedBitArray::StoredBitIndex(int32_t bit) const
{
    const int word = bit / kWordBits;
    if (m_allSet.GetBit(word))
        return kInAllSetWord;
    if (m_allClear.GetBit(word))
        return kInAllClearWord;
    // With two flagged words before it, bit 100 of word 3 becomes 100 - 64 = 36, which is bit 4 of
    // stored word 1. The two constants returned above must be negative, since GetBit takes any
    // index from 0 up as a stored bit.
    return bit - kWordBits * CountFlaggedBefore(word);
}

bool CCompressedBitArray::GetBit(int32_t bit) const
{
    if (bit < 0 || bit >= m_size) {
        VT_ASSERT(bit >= 0 && (GetMode() == BitMode::OpenOnes || GetMode() == BitMode::OpenZeros));
        return GetMode() == BitMode::OpenOnes;
    }
    const int32_t index = StoredBitIndex(bit);
    return index >= 0 ? m_stored.GetBit(index) : index == kInAllSetWord;
}

void CCompressedBitArray::SetBit(int32_t bit, bool value)
{
    if (!VT_ASSERT(bit >= 0 && (bit < m_size || GetMode() != BitMode::Fixed)))
        return;
    if (bit >= m_size)
        GrowToHold(bit);

    const int word = bit / kWordBits;
    if (IsFlagged(word)) {
        // A flagged word is uniform, so a bit that already has the wanted value needs no change;
        // for an all-clear word m_allSet gives false, which matches a value of false.
        if (m_allSet.GetBit(word) == value)
            return;
        Expand(word);
    }
    m_stored.SetBit(StoredBitIndex(bit), value);
    // Uniformity is tested only on writing a word's top bit, which spares sequential filling a
    // test per bit. The word then lies wholly within the array. One that becomes uniform through a
    // lower bit stays stored and reads the same.
    if (bit % kWordBits == kWordBits - 1)
        CompressIfUniform(word);
}

void CCompressedBitArray::GrowToHold(int32_t bit)
{
    // What a last, partial word holds beyond the old size is not to become visible.
    if (m_size % kWordBits != 0) {
        const int lastWord = m_size / kWordBits;
        if (IsFlagged(lastWord))
            Expand(lastWord);
        // Take 40 ones in mode Growing, both words flagged, and a new bit 50. Word 1 is expanded
        // to 32 stored bits and cut to the 8 in use; setting stored bit 18 below then refills the
        // gap with zeros. This needs the old m_size.
        m_stored.Truncate(StoredBitIndex(m_size - 1) + 1);
    }

    const int word = bit / kWordBits;
    // Setting these flags also extends both arrays, which marks any skipped words as uniform. It
    // must come before StoredBitIndex below, which gives no stored position for a flagged word.
    m_allSet.SetBit(word, false);
    m_allClear.SetBit(word, false);
    m_size = bit + 1;
    m_stored.SetBit(StoredBitIndex(bit), GetMode() == BitMode::OpenOnes);
}

void CCompressedBitArray::Expand(int word)
{
    // The kind is noted before the flag is cleared, and the flag is cleared before
    // StoredWordIndex, which asserts that the word is unflagged.
    const bool ones = m_allSet.GetBit(word);
    (ones ? m_allSet : m_allClear).SetBit(word, false);
    m_stored.InsertWord(StoredWordIndex(word), ones ? kAllOnes : 0);
}

void CCompressedBitArray::CompressIfUniform(int word)
{
    const int index = StoredWordIndex(word);
    const uint32_t bits = m_stored.GetData()[index];
    if (bits != 0 && bits != kAllOnes)
        return;
    m_stored.RemoveWord(index);
    (bits == kAllOnes ? m_allSet : m_allClear).SetBit(word, true);
}

int32_t CCompressedBitArray::CountBefore(int32_t bit) const
{
    const int32_t end = std::clamp(bit, 0, m_size);
    const int word = end / kWordBits;
    // Whole words are counted first, the remaining bits one at a time. For bit 70, with word 0 all
    // set and word 1 stored, that is 32, plus the ones in the first 32 stored bits, plus bits 64
    // to 69.
    int32_t ones = kWordBits * m_allSet.CountBefore(word, true) +
                   m_stored.CountBefore(kWordBits * (word - CountFlaggedBefore(word)), true);
    for (int32_t rest = word * kWordBits; rest < end; ++rest)
        ones += GetBit(rest);
    return ones;
}

bool CCompressedBitArray::operator==(const CCompressedBitArray& other) const
{
    return m_stored == other.m_stored && m_allSet == other.m_allSet && m_allClear == other.m_allClear;
}

void CCompressedBitArray::Write(CFlat& flat, BitForm form) const
{
    flat.WriteU8(kStoredTag).WriteU8(kStoredVersion);
    for (const CBitArray* part : {&m_stored, &m_allSet, &m_allClear})
        part->Write(flat, form);
    flat.WriteU32(static_cast<uint32_t>(m_size));
}

bool CCompressedBitArray::Read(CFlat& flat, BitForm form, int growBy, BitMode mode)
{
    const uint8_t tag = flat.ReadU8();
    const uint8_t version = flat.ReadU8();
    if (tag != kStoredTag || (version != kStoredVersion && version != kFirstStoredVersion))
        flat.SetFailed();

    for (CBitArray* part : {&m_stored, &m_allSet, &m_allClear})
        part->Read(flat, version == kFirstStoredVersion ? BitForm::Full : form, growBy, mode);
    m_size = static_cast<int32_t>(flat.ReadU32());
    // A full or medium form brings its own mode, which may differ from the argument. The flag
    // arrays need modes derived from it, not the one they were read with.
    SetMode(m_stored.GetMode());

    if (!flat.HasFailed() && IsConsistent())
        return true;
    flat.SetFailed();
    *this = CCompressedBitArray(0, false, mode, growBy);
    return false;
}

bool CCompressedBitArray::IsConsistent() const
{
    // A stored size above the int32_t range has turned negative by now and is refused.
    const int words = CBitArray::WordsFor(m_size);
    if (m_size < 0 || m_allSet.GetSize() != words || m_allClear.GetSize() != words)
        return false;

    CBitArray flaggedTwice = m_allSet;
    flaggedTwice &= m_allClear;
    if (!flaggedTwice.IsAll(false))
        return false;

    // The stored words are whole, except that the array's last word may end with the array.
    const int64_t wholeWordBits = int64_t{kWordBits} * (words - CountFlaggedBefore(words));
    // For 40 bits with only word 0 flagged, m_stored may hold 32 bits, or the 8 that are in use.
    return m_stored.GetSize() == wholeWordBits ||
           (words > 0 && !IsFlagged(words - 1) && m_stored.GetSize() == StoredBitIndex(m_size - 1) + 1);
}

std::string CCompressedBitArray::Dump() const
{
    // The two counts are flagged words, while DumpBits goes through GetBit and so shows the bits
    // uncompressed.
    return Format("CCompressedBitArray: Size = %d Compressed dw = %d, %d\r\n%s\r\nAll Set Array:\r\n%s"
                  "All clear array\r\n%s",
                  m_size, m_allSet.CountFrom(0, true), m_allClear.CountFrom(0, true), DumpBits(*this), m_allSet.Dump(),
                  m_allClear.Dump());
}
