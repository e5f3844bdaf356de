#pragma once

#include "toolkit/misc/bit_array.h"

/// A bit array that stores only the words whose bits are mixed, and one flag for each word that is all ones or all
/// zeros. Its stored form is part of the read-marks file and of the read list on the wire.
class CCompressedBitArray {
public:
    /// What StoredBitIndex gives for a bit whose word is not stored.
    static constexpr int32_t kInAllSetWord = -1;
    static constexpr int32_t kInAllClearWord = -2;

    CCompressedBitArray(int32_t size, bool fill, BitMode mode, int growBy);
    CCompressedBitArray(CFlat& flat, BitForm form, int growBy, BitMode mode);

    int32_t GetSize() const { return m_size; }
    BitMode GetMode() const { return m_stored.GetMode(); }
    void SetMode(BitMode mode);

    bool GetBit(int32_t bit) const;
    /// A word is looked at for compression only when its last bit is set, as bits mostly come in ascending order.
    void SetBit(int32_t bit, bool value);
    /// Whether every word is compressed to that value.
    bool IsAll(bool value) const { return (value ? m_allSet : m_allClear).IsAll(true); }
    /// Both count ones.
    int32_t CountFrom(int32_t bit) const { return CountBefore(m_size) - CountBefore(bit); }
    int32_t CountBefore(int32_t bit) const;

    int StoredWordIndex(int word) const;
    int32_t StoredBitIndex(int32_t bit) const;

    /// Compares the representations: a uniform word that is still stored differs from a compressed one.
    bool operator==(const CCompressedBitArray& other) const;

    void Write(CFlat& flat, BitForm form) const;
    /// Fails as CBitArray::Read does, also when the parts do not agree.
    bool Read(CFlat& flat, BitForm form, int growBy, BitMode mode);

    std::string Dump() const;

private:
    bool IsFlagged(int word) const { return m_allSet.GetBit(word) || m_allClear.GetBit(word); }
    int CountFlaggedBefore(int word) const;
    bool IsConsistent() const;
    void GrowToHold(int32_t bit);
    void Expand(int word);
    void CompressIfUniform(int word);

    CBitArray m_stored;
    CBitArray m_allSet;
    CBitArray m_allClear;
    int32_t m_size = 0;
};
