#include "async/modem_database.h"

#include "platform/core/text.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"

#include <charconv>

namespace {

constexpr const char* kDatabaseFiles[] = {"vtasyncc.mdm", "vtasync1.mdm", "vtasync2.mdm"};
constexpr size_t kLongestCommand = 80;
constexpr size_t kLongestCode = 3;
constexpr std::string_view kDigits = "0123456789";

constexpr const char* kLowControls[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
constexpr std::pair<const char*, char> kHighControls[] = {
    {"DEL", '\x7F'}, {"IND", '\x84'}, {"NEL", '\x85'}, {"HTS", '\x88'}, {"RI", '\x8D'},
    {"SS2", '\x8E'}, {"SS3", '\x8F'}, {"DCS", '\x90'}, {"CSI", '\x9B'}, {"ST", '\x9C'},
    {"OSC", '\x9D'}, {"PM", '\x9E'},  {"APC", '\x9F'},
};

/// A byte, and how many characters after the escape character stood for it.
struct Escape {
    char byte;
    size_t length;
};

std::optional<char> ParseByteNumber(std::string_view text)
{
    if (text.find_first_of(kDigits) != 0)
        return std::nullopt;
    const bool isDecimal = text.find_first_not_of(kDigits) == std::string_view::npos;
    if (text.ends_with('h') || text.ends_with('H'))
        text.remove_suffix(1);
    unsigned value = 0;
    const char* end = text.data() + text.size();
    if (std::from_chars(text.data(), end, value, isDecimal ? 10 : 16).ptr != end)
        return std::nullopt;
    return static_cast<char>(value);
}

std::optional<char> ParseControlName(std::string_view text)
{
    for (size_t code = 0; code < std::size(kLowControls); ++code) {
        if (EqualsNoCase(text, kLowControls[code]))
            return static_cast<char>(code);
    }
    for (const auto& [name, code] : kHighControls) {
        if (EqualsNoCase(text, name))
            return code;
    }
    return std::nullopt;
}

std::optional<Escape> ReadBracketed(std::string_view rest)
{
    const size_t close = rest.find('>');
    if (close > kLongestCode)
        return std::nullopt;
    const std::string_view code = rest.substr(0, close);
    std::optional<char> byte = ParseControlName(code);
    if (!byte)
        byte = ParseByteNumber(code);
    return byte ? std::optional(Escape{*byte, close + 1}) : std::nullopt;
}

std::optional<Escape> ReadNumber(std::string_view code)
{
    const std::optional<char> byte = ParseByteNumber(code);
    return byte ? std::optional(Escape{*byte, code.size()}) : std::nullopt;
}

std::optional<Escape> ReadCaret(std::string_view rest)
{
    constexpr char kControlBits = 0x1F;
    const char next = rest.front();
    if ((next >= '@' && next <= '_') || (next >= 'a' && next <= 'z'))
        return Escape{static_cast<char>(next & kControlBits), 1};
    return ReadNumber(rest.substr(0, std::min(rest.find_first_not_of(kDigits), kLongestCode)));
}

std::optional<Escape> ReadEscape(char first, std::string_view rest)
{
    if (first == '|')
        return Escape{'\r', 0};
    if (rest.empty())
        return std::nullopt;
    switch (first) {
    case '<':
        return ReadBracketed(rest);
    case '\\':
        return ReadNumber(rest.substr(0, kLongestCode));
    case '^':
        return ReadCaret(rest);
    case '`':
        return Escape{rest.front(), 1};
    default:
        return std::nullopt;
    }
}

/// A 32-bit count, 4294967295 meaning no limit; 0 when the key is missing or holds no such number.
uint32_t GetMaxSpeed(const CProfile& file, std::string_view modemName)
{
    const std::string value = file.GetString(modemName, "MaxSpeed");
    const std::string_view digits = TrimLeft(value);
    uint32_t speed = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), speed);
    return speed;
}

} // namespace

std::string DecodeModemString(std::string_view text)
{
    std::string bytes;
    while (!text.empty() && bytes.size() < kLongestCommand) {
        const Escape escape = ReadEscape(text.front(), text.substr(1)).value_or(Escape{text.front(), 0});
        bytes += escape.byte;
        text.remove_prefix(1 + escape.length);
    }
    return bytes;
}

bool CModemProfile::Load(std::string_view modemName, const std::string& directory)
{
    *this = {};
    const std::optional<std::string> path = FindModemFile(modemName, directory);
    if (!path)
        return modemName.empty();

    const CProfile file(*path);
    const auto readCommand = [&](const char* key, std::string& command) {
        if (const std::optional<std::string> value = file.Find(modemName, key))
            command = DecodeModemString(*value);
    };
    const auto isOn = [&](const char* key) { return file.GetString(modemName, key, "on").find('n', 1) == 1; };
    readCommand("ModemInit", modemInit);
    readCommand("DialPrefix", dialPrefix);
    readCommand("AnswerSetup", answerSetup);
    readCommand("HangCommand", hangCommand);
    lockSpeed = isOn("LockSpeed");
    modemFlow = isOn("ModemFlow");
    maxSpeed = GetMaxSpeed(file, modemName);
    return true;
}

std::optional<std::string> FindModemFile(std::string_view modemName, const std::string& directory)
{
    for (const char* name : kDatabaseFiles) {
        const std::string path = JoinPath(directory, name);
        if (GetMaxSpeed(CProfile(path), modemName) != 0)
            return path;
    }
    return std::nullopt;
}

std::vector<std::string> LoadModemList(const std::string& directory)
{
    std::vector<std::string> modems;
    for (const char* name : kDatabaseFiles) {
        const CProfile file(JoinPath(directory, name));
        std::string group;
        for (int number = 1; !(group = file.GetString("Modems", Format("group%u", number))).empty(); ++number) {
            for (std::string& modem : Split(group, ';')) {
                if (!modem.empty())
                    modems.push_back(std::move(modem));
            }
        }
    }
    return modems;
}
