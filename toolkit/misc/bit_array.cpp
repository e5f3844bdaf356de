#include "toolkit/misc/bit_array.h"

#include "net/flat.h"
#include "platform/core/diagnostics.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int kMaxGrowBy = 1024;
/// The least capacity of an array that was read.
constexpr int kMinBlockWords = 2;

uint32_t WordOf(bool value)
{
    return value ? ~uint32_t{0} : 0;
}

uint32_t MaskOf(int32_t bit)
{
    return uint32_t{1} << (bit % CBitArray::kWordBits);
}

bool IsGrowBy(int words)
{
    return words >= 1 && words <= kMaxGrowBy;
}

/// What is stored before the words.
struct StoredHeader {
    int growBy = 0;
    int words = 0;
    int32_t size = 0;
    BitMode mode = BitMode::Fixed;
    bool fill = false;
};

StoredHeader ReadHeader(CFlat& flat, BitForm form, int growBy, BitMode mode)
{
    StoredHeader header{.growBy = growBy, .mode = mode, .fill = form == BitForm::Compact && mode != BitMode::Fixed};
    if (form != BitForm::Compact)
        header.growBy = flat.ReadCompact();
    const int capacity = form == BitForm::Full ? flat.ReadCompact() : 0;
    const int used = form == BitForm::Full ? flat.ReadCompact() : 0;
    header.size = static_cast<int32_t>(flat.ReadU32());
    header.words = CBitArray::WordsFor(header.size);
    if (form != BitForm::Compact)
        header.mode = static_cast<BitMode>(flat.ReadU16());
    if (form == BitForm::Full) {
        header.fill = flat.ReadCompact() != 0;
        if (used != header.words || capacity < used)
            flat.SetFailed();
        header.words = capacity;
    }

    if (header.size < 0 || !IsGrowBy(header.growBy) || header.mode > BitMode::OpenZeros ||
        static_cast<size_t>(header.words) > flat.GetReadRemaining() / sizeof(uint32_t))
        flat.SetFailed();
    return header;
}

} // namespace

CBitArray::CBitArray(int32_t size, bool fill, BitMode mode, int growBy)
    : m_size(std::max(size, 0)), m_growBy(std::clamp(growBy, 1, kMaxGrowBy)), m_mode(mode), m_fill(fill)
{
    VT_ASSERT(size >= 0 && IsGrowBy(growBy));
    m_ownedWords.assign(std::max(m_growBy, GetUsedWords()), WordOf(fill));
    m_words = m_ownedWords;
}

CBitArray::CBitArray(CFlat& flat) : CBitArray()
{
    Read(flat, BitForm::Full, m_growBy, m_mode);
}

CBitArray& CBitArray::operator=(const CBitArray& other)
{
    m_ownedWords = std::vector(other.m_words.begin(), other.m_words.end());
    m_words = m_ownedWords;
    m_size = other.m_size;
    m_growBy = other.m_growBy;
    m_mode = other.m_mode;
    m_fill = other.m_fill;
    return *this;
}

void CBitArray::UseBuffer(int32_t size, std::span<uint32_t> words)
{
    m_ownedWords.clear();
    m_words = words;
    m_size = size;
}

void CBitArray::EnsureCapacity(int words)
{
    if (words <= GetCapacity())
        return;
    std::vector grown(m_words.begin(), m_words.end());
    grown.resize(std::max(words, GetCapacity() + m_growBy), WordOf(GetOutOfRangeValue()));
    m_ownedWords = std::move(grown);
    m_words = m_ownedWords;
}

bool CBitArray::GetBit(int32_t bit) const
{
    if (bit >= 0 && bit < m_size)
        return (m_words[bit / kWordBits] & MaskOf(bit)) != 0;
    VT_ASSERT(bit >= 0 && IsOpenEnded());
    return GetOutOfRangeValue();
}

void CBitArray::StoreBit(int32_t bit, bool value)
{
    uint32_t& word = m_words[bit / kWordBits];
    word = value ? word | MaskOf(bit) : word & ~MaskOf(bit);
}

void CBitArray::SetBit(int32_t bit, bool value)
{
    if (!VT_ASSERT(bit >= 0 && (bit < m_size || m_mode != BitMode::Fixed)))
        return;
    if (bit >= m_size)
        AppendBits(GetOutOfRangeValue(), bit + 1 - m_size);
    StoreBit(bit, value);
}

void CBitArray::SetAll(bool value)
{
    std::ranges::fill(m_words, WordOf(value));
}

bool CBitArray::IsAll(bool value) const
{
    return CountBefore(m_size, value) == m_size;
}

int32_t CBitArray::CountFrom(int32_t bit, bool value) const
{
    return CountBefore(m_size, value) - CountBefore(bit, value);
}

int32_t CBitArray::CountBefore(int32_t bit, bool value) const
{
    VT_ASSERT(bit >= 0);
    const int32_t end = std::clamp(bit, 0, m_size);
    int32_t ones = 0;
    for (const uint32_t word : m_words.first(end / kWordBits))
        ones += std::popcount(word);
    if (end % kWordBits != 0)
        ones += std::popcount(m_words[end / kWordBits] & (MaskOf(end) - 1));
    return value ? ones : end - ones;
}

int32_t CBitArray::AppendBits(bool value, int32_t count)
{
    const int32_t oldSize = m_size;
    if (VT_ASSERT(count >= 0)) {
        m_size += count;
        EnsureCapacity(GetUsedWords());
        for (int32_t bit = oldSize; bit < m_size; ++bit)
            StoreBit(bit, value);
    }
    return oldSize;
}

void CBitArray::Truncate(int32_t size)
{
    if (VT_ASSERT(size >= 0 && size <= m_size))
        m_size = size;
}

void CBitArray::InsertWord(int index, uint32_t word)
{
    const int used = GetUsedWords();
    if (!VT_ASSERT(index >= 0 && index <= used))
        return;
    EnsureCapacity(used + 1);
    std::copy_backward(m_words.begin() + index, m_words.begin() + used, m_words.begin() + used + 1);
    m_words[index] = word;
    m_size += kWordBits;
}

void CBitArray::RemoveWord(int index)
{
    const int used = GetUsedWords();
    if (!VT_ASSERT(index >= 0 && index < used))
        return;
    std::copy(m_words.begin() + index + 1, m_words.begin() + used, m_words.begin() + index);
    m_size = std::max(m_size - kWordBits, 0);
}

bool CBitArray::operator==(const CBitArray& other) const
{
    if (m_size != other.m_size && !IsOpenEnded())
        return false;
    const CBitArray& shorter = m_size < other.m_size ? *this : other;
    const CBitArray& longer = m_size < other.m_size ? other : *this;
    for (int32_t bit = 0; bit < shorter.m_size; ++bit) {
        if (shorter.GetBit(bit) != longer.GetBit(bit))
            return false;
    }
    return longer.CountFrom(shorter.m_size, !shorter.GetOutOfRangeValue()) == 0;
}

CBitArray& CBitArray::operator|=(const CBitArray& other)
{
    if (VT_ASSERT(m_size == other.m_size)) {
        for (int i = 0; i < GetUsedWords(); ++i)
            m_words[i] |= other.m_words[i];
    }
    return *this;
}

CBitArray& CBitArray::operator&=(const CBitArray& other)
{
    if (VT_ASSERT(m_size == other.m_size)) {
        for (int i = 0; i < GetUsedWords(); ++i)
            m_words[i] &= other.m_words[i];
    }
    return *this;
}

void CBitArray::Write(CFlat& flat, BitForm form) const
{
    if (form != BitForm::Compact)
        flat.WriteCompact(static_cast<int16_t>(m_growBy));
    if (form == BitForm::Full)
        flat.WriteCompact(static_cast<int16_t>(GetCapacity())).WriteCompact(static_cast<int16_t>(GetUsedWords()));
    flat.WriteU32(static_cast<uint32_t>(m_size));
    if (form != BitForm::Compact)
        flat.WriteU16(static_cast<uint16_t>(m_mode));
    if (form == BitForm::Full)
        flat.WriteCompact(m_fill);

    for (const uint32_t word : m_words.first(form == BitForm::Full ? GetCapacity() : GetUsedWords()))
        flat.WriteU32(word);
}

bool CBitArray::Read(CFlat& flat, BitForm form, int growBy, BitMode mode)
{
    const StoredHeader header = ReadHeader(flat, form, growBy, mode);
    if (flat.HasFailed()) {
        m_size = 0;
        return false;
    }

    m_ownedWords.assign(std::max(header.words, kMinBlockWords), WordOf(header.fill));
    m_words = m_ownedWords;
    for (uint32_t& word : m_words.first(header.words))
        word = flat.ReadU32();
    m_size = header.size;
    m_growBy = header.growBy;
    m_mode = header.mode;
    m_fill = header.fill;
    return true;
}

std::string CBitArray::Dump() const
{
    return Format("CBitArray: %d\r\n%s\r\n", m_size, DumpBits(*this));
}

CBitArrayOnBuffer& CBitArrayOnBuffer::operator=(const CBitArrayOnBuffer& other)
{
    m_buffer = other.m_buffer;
    UseBuffer(other.GetSize(), m_buffer);
    return *this;
}

void CBitArrayOnBuffer::Attach(int32_t size, std::span<uint32_t> buffer)
{
    VT_ASSERT(size == 0 || size > kWordBits);
    if (!VT_ASSERT(size >= 0 && static_cast<size_t>(WordsFor(size)) <= buffer.size()))
        size = 0;
    m_buffer = buffer.first(WordsFor(size));
    UseBuffer(size, m_buffer);
}
