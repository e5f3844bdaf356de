#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// One value for Format: a text, an integer or an enumerator.
struct FormatArg {
    FormatArg(std::string_view value) : text(value), isText(true) {}
    FormatArg(const std::string& value) : FormatArg(std::string_view(value)) {}
    FormatArg(const char* value) : FormatArg(std::string_view(value ? value : "")) {}

    template <class Number, class = std::enable_if_t<std::is_integral_v<Number> || std::is_enum_v<Number>>>
    FormatArg(Number value) : number(static_cast<int64_t>(value)), bytes(sizeof value)
    {
    }

    std::string_view text;
    int64_t number = 0;
    size_t bytes = 0;
    bool isText = false;
};

std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args);

/// printf's %s, %c, %d, %u, %x and %X with flags, width and precision, to any length. The values bring their own
/// types, so size letters are ignored and a format that does not match them cannot crash.
template <class... Args>
std::string Format(std::string_view format, const Args&... args)
{
    return FormatList(format, {FormatArg(args)...});
}

/// Negative, 0 or positive, by the lower case of each byte.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

inline constexpr std::string_view kWhiteSpace = " \t\r\n";
std::string_view TrimLeft(std::string_view text, std::string_view characters = kWhiteSpace);
std::string_view TrimRight(std::string_view text, std::string_view characters = kWhiteSpace);
std::string_view Trim(std::string_view text, std::string_view characters = kWhiteSpace);

/// Empty fields are kept, so there is always one more than there are separators.
std::vector<std::string> Split(std::string_view text, char separator);

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// The decimal number at the start, after any blanks and a sign; 0 when there is none or it is out of range.
int ParseInt(std::string_view text);
