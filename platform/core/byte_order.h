#pragma once

// Unsigned integers spelt in bytes, most significant byte first (big-endian: IPX, SAP and the modem link) or least
// significant byte first (little-endian: stored files and the transports' own length fields).

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

/// The bytes of a string, which the program's text and its wire buffers both are.
inline std::span<const uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

/// The number that all of `bytes` spell, 0 for none. Only its low 64 bits are kept.
constexpr uint64_t ReadBigEndian(std::span<const uint8_t> bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        value = value << 8 | bytes[i];
    return value;
}

constexpr uint64_t ReadLittleEndian(std::span<const uint8_t> bytes)
{
    uint64_t value = 0;
    for (size_t i = bytes.size(); i > 0; --i)
        value = value << 8 | bytes[i - 1];
    return value;
}

/// Spells `value` in all of `bytes`, leaving out the high bytes for which there is no room.
constexpr void WriteBigEndian(std::span<uint8_t> bytes, uint64_t value)
{
    for (size_t i = bytes.size(); i > 0; --i, value >>= 8)
        bytes[i - 1] = static_cast<uint8_t>(value);
}

constexpr void WriteLittleEndian(std::span<uint8_t> bytes, uint64_t value)
{
    for (size_t i = 0; i < bytes.size(); ++i, value >>= 8)
        bytes[i] = static_cast<uint8_t>(value);
}

namespace byte_order_internal {

template <std::unsigned_integral Number>
Number Reversed(Number value)
{
    if constexpr (sizeof(Number) == 1)
        return value;
    else if constexpr (sizeof(Number) == 2)
        return __builtin_bswap16(value);
    else if constexpr (sizeof(Number) == 4)
        return __builtin_bswap32(value);
    else
        return __builtin_bswap64(value);
}

template <std::unsigned_integral Number, std::endian order>
Number Get(std::span<const uint8_t> bytes)
{
    // Bytes as they stand, then turned round where the order is not the machine's: a whole number is then one load,
    // as pixel rows and digests read many, and missing bytes are zeros at the end in either order.
    Number value = 0;
    if (bytes.size() >= sizeof value)
        std::memcpy(&value, bytes.data(), sizeof value);
    else
        std::ranges::copy(bytes, reinterpret_cast<uint8_t*>(&value));
    return order == std::endian::native ? value : Reversed(value);
}

} // namespace byte_order_internal

/// A `Number` from the first bytes of `bytes`. Bytes that lie past their end read as 0, so that a short buffer gives
/// a wrong number rather than a read outside it.
template <std::unsigned_integral Number>
Number GetBigEndian(std::span<const uint8_t> bytes)
{
    return byte_order_internal::Get<Number, std::endian::big>(bytes);
}

template <std::unsigned_integral Number>
Number GetLittleEndian(std::span<const uint8_t> bytes)
{
    return byte_order_internal::Get<Number, std::endian::little>(bytes);
}

template <std::unsigned_integral Number>
Number GetBigEndian(std::string_view bytes)
{
    return GetBigEndian<Number>(AsBytes(bytes));
}

template <std::unsigned_integral Number>
Number GetLittleEndian(std::string_view bytes)
{
    return GetLittleEndian<Number>(AsBytes(bytes));
}

/// Adds `value` in as many bytes as its type has to the end of a byte vector or a string. The width comes from the
/// type, so an integer promotion cannot change it.
template <class Bytes, std::unsigned_integral Number>
constexpr void AppendBigEndian(Bytes& bytes, Number value)
{
    std::array<uint8_t, sizeof(Number)> spelt{};
    WriteBigEndian(spelt, value);
    bytes.insert(bytes.end(), spelt.begin(), spelt.end());
}

template <class Bytes, std::unsigned_integral Number>
constexpr void AppendLittleEndian(Bytes& bytes, Number value)
{
    std::array<uint8_t, sizeof(Number)> spelt{};
    WriteLittleEndian(spelt, value);
    bytes.insert(bytes.end(), spelt.begin(), spelt.end());
}
