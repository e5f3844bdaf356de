/*
 * Converts text between one-byte characters and UTF-16 or UTF-8, and tells the case of those
 * bytes. The conversions go through AnsiToUnicode and UnicodeToAnsi, which share one table for the
 * bytes 0x80 to 0x9F, so the two directions agree. The letter tests rest on AnsiLower and
 * AnsiUpper: a letter is a byte that one of them changes, or one listed as having no capital.
 */
#include "platform/core/code_page.h"

#include <algorithm>

namespace {

constexpr char kUnknown = '?';

// The only bytes that differ from Latin-1. The five unassigned ones stand for themselves, so that they survive a
// round trip.
constexpr unsigned char kFirstSpecial = 0x80;
// Indexed by the byte minus 0x80, up to entry 31 for 0x9F, so leaving one out would shift those
// after it.
constexpr std::u16string_view kSpecials = u"\x20AC\x0081\x201A\x0192\x201E\x2026\x2020\x2021"
                                          u"\x02C6\x2030\x0160\x2039\x0152\x008D\x017D\x008F"
                                          u"\x0090\x2018\x2019\x201C\x201D\x2022\x2013\x2014"
                                          u"\x02DC\x2122\x0161\x203A\x0153\x009D\x017E\x0178";

// Letters whose two cases are not kCaseDistance apart, pair by pair, and letters without a capital.
constexpr std::string_view kIrregularUpper = "\x8A\x8C\x8E\x9F";
// Paired by index with kIrregularUpper, so both must keep the same length and order: 0x9F there
// goes with 0xFF here.
constexpr std::string_view kIrregularLower = "\x9A\x9C\x9E\xFF";
constexpr std::string_view kLowerOnly = "\x83\xB5\xDF";
constexpr int kCaseDistance = 'a' - 'A';

// Takes an int because AnsiUpper passes a code less 32, which can be negative. Leaving out 0xD7
// also keeps AnsiUpper from changing the division sign 0xF7, 32 above it.
bool IsRegularUpper(int code)
{
    constexpr int kAGrave = 0xC0, kMultiplicationSign = 0xD7, kThorn = 0xDE;
    return (code >= 'A' && code <= 'Z') || (code >= kAGrave && code <= kThorn && code != kMultiplicationSign);
}

int Code(char c)
{
    return static_cast<unsigned char>(c);
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

/// Takes one character off the front. A malformed sequence gives nothing.
std::optional<char32_t> TakeUtf8(std::string_view& text)
{
    const int lead = Code(text.front());
    text.remove_prefix(1);
    if (lead < 0x80)
        return lead;
    // 0x80 to 0xBF can only continue a character, and 0xC0 and 0xC1 could only begin a two-byte
    // form of an ASCII one.
    if (lead < 0xC2)
        return std::nullopt;

    const int following = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t c = lead & (0x3F >> following);
    for (int i = 0; i < following; ++i) {
        // The byte that does not fit stays in the text and starts the next character, so 0xC3
        // followed by "A" gives nothing and then "A".
        if (text.empty() || (Code(text.front()) & 0xC0) != 0x80)
            return std::nullopt;
        c = c << 6 | (Code(text.front()) & 0x3F);
        text.remove_prefix(1);
    }
    const bool overlong = following > 1 && c < 0x800;
    return overlong ? std::nullopt : std::optional(c);
}

} // namespace

char16_t AnsiToUnicode(char c)
{
    // For ASCII the difference is negative and wraps to a huge size_t, so one comparison sends
    // both ASCII and 0xA0 upwards to the plain cast.
    const size_t special = Code(c) - kFirstSpecial;
    return special < kSpecials.size() ? kSpecials[special] : static_cast<char16_t>(Code(c));
}

std::optional<char> UnicodeToAnsi(char32_t c)
{
    // U+0080 fails here, because byte 0x80 means U+20AC. It is not in the table either, so it has
    // no byte.
    if (c <= 0xFF && AnsiToUnicode(static_cast<char>(c)) == c)
        return static_cast<char>(c);
    const auto special = std::ranges::find(kSpecials, c);
    if (special == kSpecials.end())
        return std::nullopt;
    return static_cast<char>(kFirstSpecial + (special - kSpecials.begin()));
}

std::u16string AnsiToUtf16(std::string_view text)
{
    std::u16string result(text.size(), u'\0');
    std::ranges::transform(text, result.begin(), AnsiToUnicode);
    return result;
}

std::string Utf16ToAnsi(std::u16string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char16_t c : text) {
        // The high half of a surrogate pair already gives a "?". Skipping the low half keeps it to
        // one for the whole character.
        if (!IsLowSurrogate(c))
            result += UnicodeToAnsi(c).value_or(kUnknown);
    }
    return result;
}

std::string AnsiToUtf8(std::string_view text)
{
    std::string result;
    for (const char16_t c : AnsiToUtf16(text)) {
        if (c < 0x80) {
            result += static_cast<char>(c);
            continue;
        }
        // A char16_t needs three bytes at most: byte 0x80 is U+20AC and becomes E2 82 AC.
        if (c < 0x800) {
            result += static_cast<char>(0xC0 | c >> 6);
        } else {
            result += static_cast<char>(0xE0 | c >> 12);
            result += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        }
        result += static_cast<char>(0x80 | (c & 0x3F));
    }
    return result;
}

std::string Utf8ToAnsi(std::string_view text)
{
    std::string result;
    while (!text.empty()) {
        const std::optional<char32_t> c = TakeUtf8(text);
        result += c ? UnicodeToAnsi(*c).value_or(kUnknown) : kUnknown;
    }
    return result;
}

char AnsiLower(char c)
{
    if (IsRegularUpper(Code(c)))
        return static_cast<char>(Code(c) + kCaseDistance);
    const size_t irregular = kIrregularUpper.find(c);
    return irregular == std::string_view::npos ? c : kIrregularLower[irregular];
}

char AnsiUpper(char c)
{
    if (IsRegularUpper(Code(c) - kCaseDistance))
        return static_cast<char>(Code(c) - kCaseDistance);
    const size_t irregular = kIrregularLower.find(c);
    return irregular == std::string_view::npos ? c : kIrregularUpper[irregular];
}

std::string AnsiLower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = AnsiLower(c);
    return result;
}

std::string AnsiUpper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = AnsiUpper(c);
    return result;
}

bool IsCharUpper(char c)
{
    return AnsiLower(c) != c;
}

bool IsCharLower(char c)
{
    return AnsiUpper(c) != c || kLowerOnly.find(c) != std::string_view::npos;
}

bool IsCharAlpha(char c)
{
    return IsCharUpper(c) || IsCharLower(c);
}

bool IsCharAlphaNumeric(char c)
{
    return IsCharAlpha(c) || (c >= '0' && c <= '9');
}
