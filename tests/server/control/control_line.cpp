#include "tests/server/control/control_line.h"

#include "platform/core/text.h"

#include <charconv>
#include <optional>

namespace {

std::optional<char> ParseHexPair(std::string_view text)
{
    uint8_t byte = 0;
    if (text.size() < 2 || std::from_chars(text.data(), text.data() + 2, byte, 16).ptr != text.data() + 2)
        return std::nullopt;
    return static_cast<char>(byte);
}

std::string Escape(std::string_view text)
{
    std::string escaped;
    for (const char c : text)
        escaped += c >= ' ' && c <= '~' && c != '%' ? std::string(1, c) : Format("%%%02X", static_cast<uint8_t>(c));
    return escaped;
}

std::string Unescape(std::string_view text)
{
    std::string plain;
    while (!text.empty()) {
        const std::optional<char> byte = text.front() == '%' ? ParseHexPair(text.substr(1)) : std::nullopt;
        plain += byte.value_or(text.front());
        text.remove_prefix(byte ? 3 : 1);
    }
    return plain;
}

} // namespace

ControlLine ControlLine::Parse(std::string_view line)
{
    const std::vector<std::string> parts = Split(line, '\t');
    ControlLine parsed{parts.front()};
    for (const std::string& field : std::span(parts).subspan(1)) {
        const size_t equals = field.find('=');
        parsed.fields[field.substr(0, equals)] = equals == field.npos ? "" : Unescape(field.substr(equals + 1));
    }
    return parsed;
}

std::string ControlLine::Format() const
{
    std::string line = word;
    for (const auto& [key, value] : fields)
        line += "\t" + key + "=" + Escape(value.text);
    return line;
}

std::string ControlLine::Text(const std::string& key) const
{
    return Has(key) ? fields.at(key).text : std::string();
}

int64_t ControlLine::Number(const std::string& key, int64_t otherwise) const
{
    const std::string text = Text(key);
    int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : otherwise;
}

std::string ToHex(std::span<const uint8_t> bytes)
{
    std::string hex;
    for (const uint8_t byte : bytes)
        hex += ::Format(hex.empty() ? "%02X" : " %02X", byte);
    return hex;
}

std::string BytesFromHex(std::string_view hex)
{
    std::string bytes;
    while (!hex.empty()) {
        const std::optional<char> byte = ParseHexPair(hex);
        if (byte)
            bytes += *byte;
        hex.remove_prefix(byte ? 2 : 1);
    }
    return bytes;
}
