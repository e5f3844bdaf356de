#pragma once

#include <string>
#include <string_view>

/// How the application and user dictionaries hold a word: "Word,". The capital and the comma let a plain search find
/// whole entries only.
std::string MakeWordListEntry(std::string_view word);

/// The words that the user has added. Where its file cannot be written, "dict.u" among the user's settings takes its
/// place. Loading and saving throw SpellError.
class CUserDictionary {
public:
    explicit CUserDictionary(std::string path);

    /// The usual file, or its stand-in when that is newer.
    static std::string GetDefaultPath();

    const std::string& GetPath() const { return m_path; }
    bool HasEntry(std::string_view entry) const { return m_text.find(entry) != std::string::npos; }

    /// Returns the entry's length; 0 when the dictionary would grow too large to be loaded again.
    size_t Add(std::string_view word);
    void SaveIfChanged();

private:
    std::string m_path;
    std::string m_text;
    bool m_changed = false;
};
