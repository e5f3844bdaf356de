#include "toolkit/security/md5.h"

#include "platform/core/byte_order.h"

#include <bit>

namespace {

constexpr size_t kBlockSize = 64;
constexpr size_t kLengthOffset = 56;
constexpr uint8_t kPaddingStart = 0x80;
constexpr int kStepsPerRound = 16;

constexpr std::array<uint32_t, 4> kInitialState{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

constexpr uint32_t kSines[] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

/// Each round takes the block's words in an order of its own.
constexpr struct {
    int first;
    int stride;
} kWordOrders[] = {{0, 1}, {1, 5}, {5, 3}, {0, 7}};

uint32_t Mix(int round, uint32_t b, uint32_t c, uint32_t d)
{
    switch (round) {
    case 0:
        return (b & c) | (~b & d);
    case 1:
        return (b & d) | (c & ~d);
    case 2:
        return b ^ c ^ d;
    default:
        return c ^ (b | ~d);
    }
}

void MD5Transform(MD5_CTX& context)
{
    uint32_t words[kStepsPerRound] = {};
    for (size_t i = 0; i < kStepsPerRound; ++i)
        words[i] = GetLittleEndian<uint32_t>(std::span(context.buffer).subspan(i * sizeof words[i]));

    auto [a, b, c, d] = context.state;
    for (int step = 0; step < 4 * kStepsPerRound; ++step) {
        const int round = step / kStepsPerRound;
        const int word = (kWordOrders[round].first + kWordOrders[round].stride * step) % kStepsPerRound;
        const uint32_t sum = a + Mix(round, b, c, d) + words[word] + kSines[step];
        a = d;
        d = c;
        c = b;
        b += std::rotl(sum, kShifts[round][step % 4]);
    }
    context.state = {context.state[0] + a, context.state[1] + b, context.state[2] + c, context.state[3] + d};
    WipeBytes(words, sizeof words);
}

void AddByte(MD5_CTX& context, uint8_t byte)
{
    context.buffer[context.byteCount % kBlockSize] = byte;
    if (++context.byteCount % kBlockSize == 0)
        MD5Transform(context);
}

} // namespace

void MD5Init(MD5_CTX& context)
{
    context = {.state = kInitialState};
}

void MD5Update(MD5_CTX& context, std::span<const uint8_t> bytes)
{
    for (const uint8_t byte : bytes)
        AddByte(context, byte);
}

CDigest MD5Final(MD5_CTX& context)
{
    const uint64_t bitCount = context.byteCount * 8;
    AddByte(context, kPaddingStart);
    while (context.byteCount % kBlockSize != kLengthOffset)
        AddByte(context, 0);
    std::array<uint8_t, sizeof bitCount> length{};
    WriteLittleEndian(length, bitCount);
    MD5Update(context, length);

    CDigest digest;
    for (size_t i = 0; i < context.state.size(); ++i)
        WriteLittleEndian(std::span(digest.bytes).subspan(i * sizeof context.state[i], sizeof context.state[i]),
                          context.state[i]);
    WipeBytes(&context, sizeof context);
    return digest;
}

CDigest MD5Of(std::span<const uint8_t> first, std::span<const uint8_t> second)
{
    MD5_CTX context;
    MD5Init(context);
    MD5Update(context, first);
    MD5Update(context, second);
    return MD5Final(context);
}
