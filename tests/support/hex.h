#pragma once

#include "net/flat.h"
#include "platform/core/text.h"

/// Bytes as "00 7F FF".
inline std::string Hex(ByteSpan bytes)
{
    std::string text;
    for (const uint8_t byte : bytes)
        text += Format(text.empty() ? "%02X" : " %02X", byte);
    return text;
}

inline std::string Hex(const CFlat& flat)
{
    return Hex(flat.GetBuffer());
}

/// The bytes of such a text, in which the blanks are optional.
inline std::vector<uint8_t> FromHex(std::string_view hex)
{
    const std::string digits = ReplaceAll(hex, " ", "");
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline CFlat FlatOf(std::string_view hex)
{
    return CFlat(FromHex(hex));
}
