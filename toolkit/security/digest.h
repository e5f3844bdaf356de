#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class CFlat;

/// Overwrites with zeros, in a way that the optimiser cannot leave out.
void WipeBytes(void* bytes, size_t count);
/// Wipes all that the string's buffer holds and empties it.
void WipeString(std::string& text);

/// An MD5 value. It starts as zeros, and wipes itself when it goes.
struct CDigest {
    static constexpr size_t kSize = 16;

    CDigest() = default;
    CDigest(const CDigest&) = default;
    CDigest& operator=(const CDigest&) = default;
    ~CDigest() { WipeBytes(bytes.data(), bytes.size()); }

    /// Takes the same time wherever the two differ.
    bool operator==(const CDigest& other) const;
    CDigest operator^(const CDigest& mask) const;

    std::array<uint8_t, kSize> bytes{};
};

/// The key that a connection keeps for its secured requests: see MakeStoredPasswordHash.
using CDigestKey = CDigest;

void WriteDigest(CFlat& flat, const CDigest& digest);
CDigest ReadDigest(CFlat& flat);
/// Asserts that the key was ever set.
const CDigest& CheckDigestNotZero(const CDigest& key);
