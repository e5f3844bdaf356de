#include "toolkit/security/password.h"

#include "tests/support/hex.h"
#include "tests/support/test_environment.h"
#include "toolkit/security/md5.h"

#include <gtest/gtest.h>

namespace {

constexpr Challenge kChallenge{0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4};
constexpr char kNewPassword[] = "New\xC9\x8A";

} // namespace

TEST(MD5, GivesTheVectorsOfRfc1321)
{
    const struct {
        std::string_view text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) {
        const ByteSpan bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        const size_t half = bytes.size() / 2;
        EXPECT_EQ(Hex(MD5Of(bytes.first(half), bytes.subspan(half)).bytes), Hex(FromHex(digest))) << text;
    }
}

TEST(Password, ALoginAnswersTheChallengeInAnyCase)
{
    for (const char* password : {"ABC", "abc"}) {
        CFlat flat;
        WriteResponse(flat, password, kChallenge);
        EXPECT_EQ(Hex(flat), Hex(FromHex("45b408800fb015d211c802fdc1bcbaa4")));
        EXPECT_FALSE(VerifyResponse(flat, HashPassword("abd"), kChallenge));
        flat.Rewind();
        EXPECT_TRUE(VerifyResponse(flat, HashPassword("aBc"), kChallenge));
    }
}

TEST(Password, AChangeMasksTheNewHashWithTheNextChallenge)
{
    CFlat flat;
    WritePasswordChange(flat, "ABC", kNewPassword, kChallenge);
    EXPECT_EQ(Hex(flat), Hex(FromHex("45b408800fb015d211c802fdc1bcbaa4 382a2bad5777fb64d82692262517d673")));

    CDigest hash;
    ASSERT_TRUE(VerifyAndUnwrapHash(flat, HashPassword("ABC"), hash, kChallenge));
    EXPECT_EQ(Hex(hash.bytes), Hex(FromHex("f5cd02b428bd5eff29a9c76c9478d358")));
}

TEST(Password, TheSessionKeyServesInPlaceOfThePassword)
{
    CFlat flat;
    WritePasswordChangeFromKey(flat, MakeStoredPasswordHash("ABC"), kNewPassword, kChallenge);
    EXPECT_EQ(Hex(flat), Hex(FromHex("d0fabebfc616cec3c3d79614c0dacfc2 dc60ec47843260ccb3657481c6c345d2")));

    CDigest hash;
    ASSERT_TRUE(VerifyAndUnwrapHashOfKey(flat, HashPassword("ABC"), hash, kChallenge));
    EXPECT_EQ(hash, HashPassword(kNewPassword));

    const CExpectAssertions keyNeverSet;
    WritePasswordChangeFromKey(flat, CDigestKey(), kNewPassword, kChallenge);
}

TEST(Password, AWrongOrCutChangeYieldsNoHash)
{
    CFlat flat;
    WritePasswordChange(flat, "ABC", kNewPassword, kChallenge);
    CFlat cut(flat.GetBuffer().first(31));

    CDigest hash;
    EXPECT_FALSE(VerifyAndUnwrapHash(flat, HashPassword("other"), hash, kChallenge));
    EXPECT_EQ(flat.GetReadRemaining(), 16u);
    EXPECT_FALSE(VerifyAndUnwrapHash(cut, HashPassword("ABC"), hash, kChallenge));
    EXPECT_EQ(hash, CDigest());
}

TEST(Password, AChallengeHoldsA15BitNumberAndItsMakersValue)
{
    CFlat flat;
    WriteChallenge(flat, MakeChallenge(0x01020304));
    EXPECT_LE(flat.ReadU32(), 32767u);
    EXPECT_EQ(Hex(flat.GetUnread()), "04 03 02 01");
}

TEST(Password, WipingReachesWhatAShortenedStringLeftBehind)
{
    std::string text = "a secret that is too long for the string itself";
    const std::string_view buffer = text;
    text.resize(1);
    WipeString(text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(buffer, std::string(buffer.size(), '\0'));
}
