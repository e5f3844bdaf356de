/*
 * Reads and writes settings in text files made of sections and keys. Each lookup or change builds
 * a CSectionText, which reads the whole file, splits it into lines and notes the entries of one
 * section; nothing is kept between calls. A change edits a copy of those lines and writes the
 * whole file back. Where the system profile lacks a key, Find turns to FindSystemDefault.
 */
#include "platform/system/profile.h"

#include "platform/core/text.h"
#include "platform/system/file.h"
#include "platform/system/internal/system_defaults.h"
#include "platform/system/paths.h"

#include <algorithm>

namespace {

// The views point into the lines of the CSectionText that made the entry, so they end with it, and
// its lines must not change while entries are in use.
struct Entry {
    size_t line;
    std::string_view key;
    std::string_view value;
};

bool IsQuoted(std::string_view value)
{
    return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

bool HasAnyOf(std::string_view text, std::string_view characters)
{
    return text.find_first_of(characters) != std::string_view::npos;
}

/// The lines of a profile file, and where one section lies in them.
class CSectionText {
public:
    CSectionText(std::string path, std::string_view section) : m_path(std::move(path)), m_section(Trim(section))
    {
        std::string contents;
        const FileError error = ReadWholeFile(m_path, contents);
        // A missing file counts as known, so that the first write can create it. After any other
        // error Save refuses to write.
        m_isKnown = error == FileError::None || error == FileError::FileNotFound;
        if (!Trim(contents).empty())
            m_lines = Split(TrimRight(contents, "\r\n"), '\n');
        FindEntries();
    }

    const std::vector<Entry>& GetEntries() const { return m_entries; }

    const Entry* Find(std::string_view key) const
    {
        const auto found = std::ranges::find_if(m_entries, [&](auto& e) { return EqualsNoCase(e.key, Trim(key)); });
        return found == m_entries.end() ? nullptr : &*found;
    }

    bool SaveWith(std::string_view key, std::string_view value) const
    {
        // Reading trims a value and then takes off one pair of quotes. A value with blanks at its
        // ends or quotes of its own therefore gets an extra pair here: "a" with its quotes is
        // stored as ""a"" and reads back unchanged.
        const bool needsQuotes = Trim(value) != value || IsQuoted(value);
        const Entry* entry = Find(key);
        const std::string line = Format(needsQuotes ? "%s=\"%s\"" : "%s=%s", entry ? entry->key : key, value);
        std::vector<std::string> lines = m_lines;
        if (entry) {
            // Storing the value that is already there succeeds without touching the file.
            if (entry->value == value)
                return true;
            lines[entry->line] = line;
        } else if (m_sectionEnd > 0) {
            lines.insert(lines.begin() + m_sectionEnd, line);
        } else {
            if (!lines.empty())
                lines.emplace_back();
            lines.insert(lines.end(), {Format("[%s]", m_section), line});
        }
        return Save(lines);
    }

    bool SaveWithout(std::string_view key) const
    {
        std::vector<std::string> lines = m_lines;
        // From the back, so that an erased line does not shift the indexes still to come.
        // Duplicates go too, or a later one would take effect once the first was gone.
        for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
            if (EqualsNoCase(entry->key, Trim(key)))
                lines.erase(lines.begin() + entry->line);
        }
        return lines.size() == m_lines.size() ? m_isKnown : Save(lines);
    }

private:
    void FindEntries()
    {
        bool inSection = false;
        for (size_t index = 0; index < m_lines.size(); ++index) {
            const std::string_view line = Trim(m_lines[index]);
            const size_t equals = line.find('=');
            if (line.starts_with('[')) {
                // In "[Ports]" the bracket is found at 6, so the name is the 5 characters from 1.
                // Without a closing bracket the count becomes huge and substr takes the rest of
                // the line.
                inSection = EqualsNoCase(Trim(line.substr(1, line.rfind(']') - 1)), m_section);
            } else if (inSection && !line.starts_with(';') && equals != std::string_view::npos) {
                const std::string_view value = Trim(line.substr(equals + 1));
                m_entries.push_back(
                    {index, Trim(line.substr(0, equals)), IsQuoted(value) ? value.substr(1, value.size() - 2) : value});
            } else {
                continue;
            }
            if (inSection)
                m_sectionEnd = index + 1;
        }
    }

    bool Save(const std::vector<std::string>& lines) const
    {
        std::string contents;
        // Lines of a CRLF file still carry their '\r' after the split at '\n', and it would be
        // doubled if it were not trimmed first.
        for (const std::string& line : lines)
            contents.append(TrimRight(line, "\r")).append("\r\n");
        // A file that could not be read must not be replaced by the one new key.
        return m_isKnown && WriteWholeFile(m_path, contents) == FileError::None;
    }

    std::string m_path;
    std::string_view m_section;
    bool m_isKnown = false;
    std::vector<std::string> m_lines;
    std::vector<Entry> m_entries;
    // One past the last header or entry of the section, and 0 when the section is absent. Blank
    // lines and comments do not move it: in "[A]", "x=1", "", "[B]" it is 2 for A, so a new key
    // goes in ahead of the blank line.
    size_t m_sectionEnd = 0;
};

} // namespace

std::optional<std::string> CProfile::Find(std::string_view section, std::string_view key) const
{
    const CSectionText text(GetPath(), section);
    if (const Entry* entry = text.Find(key))
        return std::string(entry->value);
    // The whole of m_file is compared, so a path that merely ends in this name gets no defaults.
    return EqualsNoCase(m_file, kSystemProfile) ? FindSystemDefault(section, key) : std::nullopt;
}

std::string CProfile::GetString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    return Find(section, key).value_or(std::string(fallback));
}

int CProfile::GetInt(std::string_view section, std::string_view key, int fallback) const
{
    const std::string value = GetString(section, key);
    // Only an empty value gives the fallback; other text goes to ParseInt even when it is no
    // number.
    return value.empty() ? fallback : ParseInt(value);
}

std::vector<std::string> CProfile::GetKeys(std::string_view section) const
{
    const CSectionText text(GetPath(), section);
    std::vector<std::string> keys;
    // A key that stands twice is listed twice, and defaults from the system are not listed.
    for (const Entry& entry : text.GetEntries())
        keys.emplace_back(entry.key);
    return keys;
}

bool CProfile::WriteString(std::string_view section, std::string_view key, std::string_view value) const
{
    key = Trim(key);
    // The first '=' ends a key, and a line that begins with '[' or ';' is not taken as an entry,
    // so keys like these could not be found again.
    if (HasAnyOf(section, "\r\n") || HasAnyOf(value, "\r\n") || key.empty() || HasAnyOf(key, "=\r\n") ||
        HasAnyOf(key.substr(0, 1), "[;"))
        return false;
    return CSectionText(GetPath(), section).SaveWith(key, value);
}

bool CProfile::WriteInt(std::string_view section, std::string_view key, int value) const
{
    return WriteString(section, key, std::to_string(value));
}

bool CProfile::DeleteKey(std::string_view section, std::string_view key) const
{
    return CSectionText(GetPath(), section).SaveWithout(key);
}

std::string CProfile::GetPath() const
{
    if (HasAnyOf(m_file, "/"))
        return FindFileNoCase(GetDirectoryOf(m_file), GetFileNameOf(m_file));
    // However a caller spells the program's own profile, a new one gets the name that the messages use.
    return FindFileNoCase(GetConfigDirectory(), EqualsNoCase(m_file, kProgramProfile) ? kProgramProfile : m_file);
}
