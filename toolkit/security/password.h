#pragma once

#include "toolkit/security/digest.h"

#include <string_view>

// A password is proved by the digest of its hash and a challenge from the server. A new password's hash travels masked
// by the digest of the old secret and the next challenge. Neither a password nor its hash is ever sent in the clear.

/// A little-endian random number, then a value of its maker's choice.
using Challenge = std::array<uint8_t, 8>;

/// The digest of the lower-cased password, which is in code page 1252.
CDigest HashPassword(std::string_view password);
CDigest HashOfDigest(const CDigest& value);
/// The key that is kept for a session in place of the password: the digest of its hash.
CDigestKey MakeStoredPasswordHash(std::string_view password);

Challenge ReadChallenge(CFlat& flat);
/// The same challenge with its number increased by one.
Challenge NextChallenge(const Challenge& challenge);
CDigest MD5OfPair(const CDigest& key, const Challenge& challenge);

/// The answer to a login's challenge.
void WriteResponse(CFlat& flat, std::string_view password, const Challenge& challenge);
/// The proof of the old password, then the masked hash of the new one.
void WritePasswordChange(CFlat& flat, std::string_view oldPassword, std::string_view newPassword,
                         const Challenge& challenge);
void WritePasswordChangeFromKey(CFlat& flat, const CDigest& key, std::string_view newPassword,
                                const Challenge& challenge);

// The other end, which stores each password's hash.

Challenge MakeChallenge(uint32_t value);
void WriteChallenge(CFlat& flat, const Challenge& challenge);
bool VerifyResponse(CFlat& flat, const CDigest& key, const Challenge& challenge);
/// Checks what WritePasswordChange wrote. `newHash` is touched only on success.
bool VerifyAndUnwrapHash(CFlat& flat, const CDigest& key, CDigest& newHash, const Challenge& challenge);
/// The same for a sender that holds the session key made from `hash`.
bool VerifyAndUnwrapHashOfKey(CFlat& flat, const CDigest& hash, CDigest& newHash, const Challenge& challenge);
