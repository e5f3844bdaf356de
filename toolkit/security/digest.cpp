#include "toolkit/security/digest.h"

#include "net/flat.h"
#include "platform/core/diagnostics.h"

#include <algorithm>

void WipeBytes(void* bytes, size_t count)
{
    volatile uint8_t* target = static_cast<uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i)
        target[i] = 0;
}

void WipeString(std::string& text)
{
    text.resize(text.capacity());
    WipeBytes(text.data(), text.size());
    text.clear();
}

bool CDigest::operator==(const CDigest& other) const
{
    uint8_t difference = 0;
    for (size_t i = 0; i < kSize; ++i)
        difference |= bytes[i] ^ other.bytes[i];
    return difference == 0;
}

CDigest CDigest::operator^(const CDigest& mask) const
{
    CDigest result;
    for (size_t i = 0; i < kSize; ++i)
        result.bytes[i] = bytes[i] ^ mask.bytes[i];
    return result;
}

void WriteDigest(CFlat& flat, const CDigest& digest)
{
    flat.WriteBytes(digest.bytes);
}

CDigest ReadDigest(CFlat& flat)
{
    CDigest digest;
    flat.ReadBytes(digest.bytes);
    return digest;
}

const CDigest& CheckDigestNotZero(const CDigest& key)
{
    const auto firstHalf = std::span(key.bytes).first(CDigest::kSize / 2);
    VT_ASSERT(std::ranges::any_of(firstHalf, [](uint8_t byte) { return byte != 0; }));
    return key;
}
