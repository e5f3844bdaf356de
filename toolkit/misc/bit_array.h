#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CFlat;

/// What lies past the end of a bit array. The values are stored in files.
enum class BitMode : uint16_t {
    Fixed = 0,     ///< Nothing: it may be neither read nor set.
    Growing = 1,   ///< Setting a bit there grows the array with zeros; reading one is an error.
    OpenOnes = 2,  ///< Ones without end.
    OpenZeros = 3, ///< Zeros without end.
};

/// How much of a bit array is stored besides its bits.
enum class BitForm {
    Full,    ///< Every setting, and the spare words.
    Medium,  ///< The growth step and the mode.
    Compact, ///< Only the size.
};

/// A growable array of bits, held in 32-bit words from the least significant bit up.
class CBitArray {
public:
    static constexpr int kWordBits = 32;
    static constexpr int32_t WordsFor(int32_t bits) { return bits / kWordBits + (bits % kWordBits != 0); }

    CBitArray() : CBitArray(0, false, BitMode::Fixed, 1) {}
    /// `growBy` is in words, 1 to 1024.
    CBitArray(int32_t size, bool fill, BitMode mode, int growBy);
    /// Reads the full form.
    explicit CBitArray(CFlat& flat);
    CBitArray(const CBitArray& other) { *this = other; }
    CBitArray& operator=(const CBitArray& other);

    int32_t GetSize() const { return m_size; }
    /// The spare words included.
    std::span<uint32_t> GetData() { return m_words; }
    std::span<const uint32_t> GetData() const { return m_words; }
    BitMode GetMode() const { return m_mode; }
    void SetMode(BitMode mode) { m_mode = mode; }

    bool GetBit(int32_t bit) const;
    void SetBit(int32_t bit, bool value);
    void SetAll(bool value);
    bool IsAll(bool value) const;
    int32_t CountFrom(int32_t bit, bool value) const;
    int32_t CountBefore(int32_t bit, bool value) const;

    /// Gives the old size.
    int32_t AppendBits(bool value, int32_t count);
    void Truncate(int32_t size);
    void InsertWord(int index, uint32_t word);
    void RemoveWord(int index);

    /// Arrays of different sizes are equal when this one is open-ended and the longer one holds only what the shorter
    /// one reads past its end.
    bool operator==(const CBitArray& other) const;
    /// Both need arrays of one size.
    CBitArray& operator|=(const CBitArray& other);
    CBitArray& operator&=(const CBitArray& other);

    void Write(CFlat& flat, BitForm form) const;
    /// `growBy` and `mode` supply what the form leaves out. Missing bytes or impossible counts fail the flat, empty
    /// the array and give false.
    bool Read(CFlat& flat, BitForm form, int growBy, BitMode mode);

    std::string Dump() const;

protected:
    void UseBuffer(int32_t size, std::span<uint32_t> words);

private:
    bool GetOutOfRangeValue() const { return m_mode == BitMode::OpenOnes; }
    bool IsOpenEnded() const { return m_mode == BitMode::OpenOnes || m_mode == BitMode::OpenZeros; }
    int GetCapacity() const { return static_cast<int>(m_words.size()); }
    int GetUsedWords() const { return WordsFor(m_size); }
    void EnsureCapacity(int words);
    void StoreBit(int32_t bit, bool value);

    std::vector<uint32_t> m_ownedWords;
    /// The owned words, or the buffer of a CBitArrayOnBuffer.
    std::span<uint32_t> m_words;
    int32_t m_size = 0;
    int m_growBy = 1;
    BitMode m_mode = BitMode::Fixed;
    bool m_fill = false;
};

/// A fixed array of more than 32 bits in a buffer that the caller owns. Copies share the buffer.
class CBitArrayOnBuffer : public CBitArray {
public:
    CBitArrayOnBuffer() = default;
    CBitArrayOnBuffer(int32_t size, std::span<uint32_t> buffer) { Attach(size, buffer); }
    CBitArrayOnBuffer(const CBitArrayOnBuffer& other) : CBitArray() { *this = other; }
    CBitArrayOnBuffer& operator=(const CBitArrayOnBuffer& other);

    void Attach(int32_t size, std::span<uint32_t> buffer);

private:
    std::span<uint32_t> m_buffer;
};

/// Bits as 0 and 1, in groups of 8 and lines of 32.
template <class Bits>
std::string DumpBits(const Bits& bits)
{
    std::string text;
    for (int32_t count = 1; count <= bits.GetSize(); ++count) {
        text += bits.GetBit(count - 1) ? '1' : '0';
        if (count % 8 == 0)
            text += ' ';
        if (count % CBitArray::kWordBits == 0)
            text += "\r\n";
    }
    return text;
}
