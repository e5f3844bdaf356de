/*
 * Wraps the bits of an enum in a small value type whose combining operations return a new set
 * through FromBits. The implicit constructors let a single enumerator, or a list such as {A, B},
 * stand where a Flags is expected.
 */
#pragma once

#include <initializer_list>
#include <type_traits>

/// A set of the bits that `Enum` names, exactly as wide as its underlying type. Unnamed bits are kept.
template <class Enum>
class Flags {
public:
    using Bits = std::underlying_type_t<Enum>;

    constexpr Flags() = default;
    constexpr Flags(Enum flag) : m_bits(static_cast<Bits>(flag)) {}
    constexpr Flags(std::initializer_list<Enum> flags)
    {
        for (const Enum flag : flags)
            Set(flag);
    }

    static constexpr Flags FromBits(Bits bits) { return static_cast<Enum>(bits); }
    constexpr Bits GetBits() const { return m_bits; }

    constexpr bool IsEmpty() const { return m_bits == 0; }
    /// Whether every one of `flags` is set.
    constexpr bool Has(Flags flags) const { return (m_bits & flags.m_bits) == flags.m_bits; }
    // An empty argument gives false here but true in Has. With bits 3 set and 6 asked for, this is
    // true and Has is false.
    constexpr bool HasAny(Flags flags) const { return (m_bits & flags.m_bits) != 0; }

    constexpr void Set(Flags flags, bool on = true) { *this = on ? *this | flags : Without(flags); }
    constexpr void Clear(Flags flags) { Set(flags, false); }

    // The operators widen a small Bits to int, hence the cast back: 7 without 2 is 5.
    constexpr Flags Without(Flags flags) const { return FromBits(static_cast<Bits>(m_bits & ~flags.m_bits)); }
    constexpr Flags operator|(Flags flags) const { return FromBits(static_cast<Bits>(m_bits | flags.m_bits)); }
    constexpr Flags operator&(Flags flags) const { return FromBits(static_cast<Bits>(m_bits & flags.m_bits)); }
    constexpr bool operator==(const Flags&) const = default;

private:
    Bits m_bits = 0;
};
