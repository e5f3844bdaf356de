/*
 * Formats, compares, trims, splits and parses byte strings. FormatList copies the plain parts of a
 * format and, at each "%", has TakeConversion read the specification and Convert write the next
 * argument. The taking functions shorten the view they are given, so the format itself is the
 * reading position, and the order of the calls decides which syntax is accepted.
 */
#include "platform/core/text.h"

#include "platform/core/code_page.h"

#include <algorithm>
#include <charconv>

namespace {

struct Conversion {
    bool leftAligned = false;
    bool zeroFilled = false;
    size_t width = 0;
    // npos means that no precision was given, and makes substr keep the whole text.
    size_t precision = std::string_view::npos;
    // Stays "%" when the format ends right after its "%", which then prints as a percent sign and
    // uses up no argument.
    char letter = '%';
};

std::string_view TakeAny(std::string_view& text, std::string_view characters)
{
    const std::string_view taken = text.substr(0, text.find_first_not_of(characters));
    text.remove_prefix(taken.size());
    return taken;
}

/// Reads what follows a "%".
Conversion TakeConversion(std::string_view& format)
{
    constexpr std::string_view kDigits = "0123456789";
    Conversion conversion;
    const std::string_view flags = TakeAny(format, "-0");
    conversion.leftAligned = flags.find('-') != std::string_view::npos;
    conversion.zeroFilled = flags.find('0') != std::string_view::npos;
    conversion.width = ParseInt(TakeAny(format, kDigits));
    if (!TakeAny(format, ".").empty())
        conversion.precision = ParseInt(TakeAny(format, kDigits));
    TakeAny(format, "lhzF");
    if (!format.empty()) {
        conversion.letter = format.front();
        format.remove_prefix(1);
    }
    return conversion;
}

std::string Digits(const FormatArg& arg, char letter)
{
    const bool hex = letter == 'x' || letter == 'X';
    if (!hex && letter != 'u')
        return std::to_string(arg.number);

    // The argument was widened to 64 bits with its sign. Masking it to its own size brings back
    // the unsigned value, so a four-byte -1 prints as 4294967295 or ffffffff.
    const uint64_t bits = static_cast<uint64_t>(arg.number) & UINT64_MAX >> (sizeof(uint64_t) - arg.bytes) * 8;
    char buffer[24];
    const std::string_view digits(buffer, std::to_chars(buffer, std::end(buffer), bits, hex ? 16 : 10).ptr);
    return letter == 'X' ? AnsiUpper(digits) : std::string(digits);
}

void FillWithZeros(std::string& number, size_t width)
{
    if (number.size() < width)
        number.insert(number.starts_with('-') ? 1 : 0, width - number.size(), '0');
}

std::string Convert(const Conversion& conversion, const FormatArg& arg)
{
    std::string text;
    if (arg.isText) {
        text = arg.text.substr(0, conversion.precision);
    } else if (conversion.letter == 'c') {
        text.assign(1, static_cast<char>(arg.number));
    } else {
        text = Digits(arg, conversion.letter);
        // Precision counts digits and not the sign, so "%.3d" turns -5 into "-005". It overrides
        // the zero flag, as in printf.
        if (conversion.precision != std::string_view::npos)
            FillWithZeros(text, conversion.precision + text.starts_with('-'));
        else if (conversion.zeroFilled && !conversion.leftAligned)
            FillWithZeros(text, conversion.width);
    }
    if (text.size() < conversion.width)
        text.insert(conversion.leftAligned ? text.size() : 0, conversion.width - text.size(), ' ');
    return text;
}

} // namespace

std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args)
{
    std::string result;
    const FormatArg* next = args.begin();
    for (size_t percent; (percent = format.find('%')) != std::string_view::npos;) {
        result += format.substr(0, percent);
        format.remove_prefix(percent + 1);
        const Conversion conversion = TakeConversion(format);
        // Only the format is searched, so a "%" inside an argument stays as it is. A conversion
        // with no argument left writes nothing, and surplus arguments are ignored.
        if (conversion.letter == '%')
            result += '%';
        else if (next != args.end())
            result += Convert(conversion, *next++);
    }
    return result += format;
}

int CompareNoCase(std::string_view a, std::string_view b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // Unsigned bytes put 0x80 to 0xFF after ASCII, whether or not char is signed.
        const int difference = static_cast<uint8_t>(AnsiLower(a[i])) - static_cast<uint8_t>(AnsiLower(b[i]));
        if (difference != 0)
            return difference;
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // substr stops at the end of a shorter text, whose length then differs from the prefix's and
    // gives false.
    return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string_view TrimLeft(std::string_view text, std::string_view characters)
{
    TakeAny(text, characters);
    return text;
}

std::string_view TrimRight(std::string_view text, std::string_view characters)
{
    // When every character is trimmed, npos + 1 wraps to 0 and leaves an empty view.
    return text.substr(0, text.find_last_not_of(characters) + 1);
}

std::string_view Trim(std::string_view text, std::string_view characters)
{
    return TrimLeft(TrimRight(text, characters), characters);
}

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> fields;
    for (size_t end; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1))
        fields.emplace_back(text.substr(0, end));
    fields.emplace_back(text);
    return fields;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    // An empty "from" would be found at 0 for ever, so it leaves the text unchanged. What was put
    // in is not searched again: "aa" to "a" turns "aaa" into "aa".
    for (size_t at; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result += text;
}

int ParseInt(std::string_view text)
{
    text = TrimLeft(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    // from_chars takes neither leading blanks nor a plus, hence the steps above. It leaves the 0
    // in place when it finds no number or one that does not fit.
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}
