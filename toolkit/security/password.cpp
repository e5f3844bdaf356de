#include "toolkit/security/password.h"

#include "net/flat.h"
#include "platform/core/clock.h"
#include "platform/core/code_page.h"
#include "toolkit/security/md5.h"

#include <random>

namespace {

constexpr uint32_t kMaxChallengeNumber = 32767;

Challenge ChallengeOf(uint32_t number, uint32_t value)
{
    CFlat flat;
    return ReadChallenge(flat.WriteU32(number).WriteU32(value));
}

CDigest MaskFor(const CDigest& key, const Challenge& challenge)
{
    return MD5OfPair(key, NextChallenge(challenge));
}

} // namespace

CDigest HashPassword(std::string_view password)
{
    // Byte by byte, so that no lower-cased copy is left in memory.
    MD5_CTX context;
    MD5Init(context);
    for (const char c : password) {
        auto lower = static_cast<uint8_t>(AnsiLower(c));
        MD5Update(context, {&lower, 1});
        WipeBytes(&lower, sizeof lower);
    }
    return MD5Final(context);
}

CDigest HashOfDigest(const CDigest& value)
{
    return MD5Of(CheckDigestNotZero(value).bytes);
}

CDigestKey MakeStoredPasswordHash(std::string_view password)
{
    return HashOfDigest(HashPassword(password));
}

Challenge ReadChallenge(CFlat& flat)
{
    Challenge challenge{};
    flat.ReadBytes(challenge);
    return challenge;
}

Challenge NextChallenge(const Challenge& challenge)
{
    CFlat flat(challenge);
    const uint32_t number = flat.ReadU32();
    return ChallengeOf(number + 1, flat.ReadU32());
}

CDigest MD5OfPair(const CDigest& key, const Challenge& challenge)
{
    return MD5Of(key.bytes, challenge);
}

void WriteResponse(CFlat& flat, std::string_view password, const Challenge& challenge)
{
    WriteDigest(flat, MD5OfPair(HashPassword(password), challenge));
}

void WritePasswordChange(CFlat& flat, std::string_view oldPassword, std::string_view newPassword,
                         const Challenge& challenge)
{
    WritePasswordChangeFromKey(flat, HashPassword(oldPassword), newPassword, challenge);
}

void WritePasswordChangeFromKey(CFlat& flat, const CDigest& key, std::string_view newPassword,
                                const Challenge& challenge)
{
    WriteDigest(flat, MD5OfPair(CheckDigestNotZero(key), challenge));
    WriteDigest(flat, HashPassword(newPassword) ^ MaskFor(key, challenge));
}

Challenge MakeChallenge(uint32_t value)
{
    static std::minstd_rand generator(static_cast<uint16_t>(GetTickCount()));
    return ChallengeOf(std::uniform_int_distribution<uint32_t>(0, kMaxChallengeNumber)(generator), value);
}

void WriteChallenge(CFlat& flat, const Challenge& challenge)
{
    flat.WriteBytes(challenge);
}

bool VerifyResponse(CFlat& flat, const CDigest& key, const Challenge& challenge)
{
    return ReadDigest(flat) == MD5OfPair(key, challenge) && !flat.HasFailed();
}

bool VerifyAndUnwrapHash(CFlat& flat, const CDigest& key, CDigest& newHash, const Challenge& challenge)
{
    if (!VerifyResponse(flat, key, challenge))
        return false;
    const CDigest masked = ReadDigest(flat);
    if (flat.HasFailed())
        return false;
    newHash = masked ^ MaskFor(key, challenge);
    return true;
}

bool VerifyAndUnwrapHashOfKey(CFlat& flat, const CDigest& hash, CDigest& newHash, const Challenge& challenge)
{
    return VerifyAndUnwrapHash(flat, HashOfDigest(hash), newHash, challenge);
}
