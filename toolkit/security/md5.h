#pragma once

#include "toolkit/security/digest.h"

/// The message digest of RFC 1321.
struct MD5_CTX {
    std::array<uint32_t, 4> state;
    uint64_t byteCount;
    std::array<uint8_t, 64> buffer;
};

void MD5Init(MD5_CTX& context);
void MD5Update(MD5_CTX& context, std::span<const uint8_t> bytes);
/// Wipes the context.
CDigest MD5Final(MD5_CTX& context);

/// The digest of one buffer, or of two that follow each other.
CDigest MD5Of(std::span<const uint8_t> first, std::span<const uint8_t> second = {});
