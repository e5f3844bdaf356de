#pragma once

// A line of the control channel: a word, then fields of the form key=value, with tabs between. In a value, "%" and two
// hexadecimal digits stand for a byte. Both ends of the channel use this.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

/// A field's text, which may be a number.
struct ControlValue {
    ControlValue() = default;
    ControlValue(std::string value) : text(std::move(value)) {}
    ControlValue(const char* value) : text(value) {}

    template <class Number, class = std::enable_if_t<std::is_integral_v<Number> || std::is_enum_v<Number>>>
    ControlValue(Number value) : text(std::to_string(static_cast<int64_t>(value)))
    {
    }

    std::string text;
};

using ControlFields = std::map<std::string, ControlValue>;

struct ControlLine {
    static ControlLine Parse(std::string_view line);
    std::string Format() const;

    bool Has(const std::string& key) const { return fields.contains(key); }
    /// Empty when the field is missing.
    std::string Text(const std::string& key) const;
    /// `otherwise` when the field is missing or no number.
    int64_t Number(const std::string& key, int64_t otherwise = 0) const;

    std::string word;
    ControlFields fields;
};

/// "00 7F"
std::string ToHex(std::span<const uint8_t> bytes);
/// Passes over whatever is no pair of digits.
std::string BytesFromHex(std::string_view hex);
