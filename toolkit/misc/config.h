#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The settings in one profile file. Made on the stack where a setting is needed: it remembers nothing, and each write
/// has reached the file when it returns.
class CConfig {
public:
    /// Stands for the section that bears the application's name.
    static constexpr std::string_view kAppSection{};

    /// The program's own profile.
    CConfig();
    explicit CConfig(std::string_view fileName) : m_fileName(fileName) {}

    /// At most 499 characters. A path is read with GetPath instead.
    std::string GetString(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    /// A path is read whole, however long: cut short, it would name another file or a folder's name half typed.
    std::string GetPath(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    /// The fallback when the value is missing or empty; 0 when it does not begin with a number.
    int GetInt(std::string_view section, std::string_view key, int fallback) const;
    /// The values, cut to 99 characters, of the keys that are `prefix`, in that case, and up to two characters more.
    std::vector<std::string> GetSectionKeys(std::string_view section, std::string_view prefix) const;

    bool WriteString(std::string_view section, std::string_view key, std::string_view value) const;
    /// Under the keys `prefix` 1, `prefix` 2 and so on.
    bool WriteStringArray(std::string_view section, std::string_view prefix,
                          const std::vector<std::string>& values) const;
    bool DeleteKey(std::string_view section, std::string_view key) const;

    /// Whether the program's own profile has the key, be it empty.
    static bool IsPresent(std::string_view section, std::string_view key);

private:
    std::string m_fileName;
};
