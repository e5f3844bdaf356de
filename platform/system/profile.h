#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kProgramProfile[] = "VANTRELL.INI";

/// Settings of the desktop rather than of the program. Keys that it lacks come from the user's locale.
inline constexpr char kSystemProfile[] = "WIN.INI";

/// A file of "[section]" and "key=value" lines. Every call goes to the file, and names match in any case.
/// A write changes only its own line, and leaves the old file whole when it fails.
class CProfile {
public:
    /// A bare name is a file in the user's configuration directory.
    explicit CProfile(std::string_view file = kProgramProfile) : m_file(file) {}

    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string GetString(std::string_view section, std::string_view key, std::string_view fallback = {}) const;

    /// The fallback when the value is missing or empty.
    int GetInt(std::string_view section, std::string_view key, int fallback) const;

    /// In the order of the file.
    std::vector<std::string> GetKeys(std::string_view section) const;

    /// Refuses a name or value that would not read back as given, such as one with a line break.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) const;
    bool WriteInt(std::string_view section, std::string_view key, int value) const;
    bool DeleteKey(std::string_view section, std::string_view key) const;

private:
    std::string GetPath() const;

    std::string m_file;
};
