/*
 * Holds the added words as one string of entries, read whole when the object is built and written
 * whole by SaveIfChanged. Add changes only that string and sets m_changed, so a word reaches the
 * disk only if SaveIfChanged follows. m_path names the file in use and moves to the fallback when
 * the first file can be neither opened nor created, or cannot be written.
 */
#include "spell/user_dictionary.h"

#include "platform/core/code_page.h"
#include "platform/dialogs/message_box.h"
#include "platform/system/file.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "spell/spell_error.h"

#include <utility>

namespace {

constexpr std::string_view kFileName = "dict.u";
constexpr size_t kLargestText = 29952;

std::string GetFallbackPath()
{
    return FindFileNoCase(GetConfigDirectory(), kFileName);
}

bool OpenOrCreate(const std::string& path)
{
    return CFile().Open(path, FileMode::Read) == FileError::None ||
           CFile().Open(path, FileMode::CreateNew) == FileError::None;
}

} // namespace

std::string MakeWordListEntry(std::string_view word)
{
    // With the comma appended first, the index below is valid even for an empty word or a lone
    // apostrophe. "harbor" gives "Harbor," and "'tis" gives "'Tis,".
    std::string entry = std::string(word) + ',';
    char& first = entry[word.starts_with('\'') ? 1 : 0];
    first = AnsiUpper(first);
    return entry;
}

CUserDictionary::CUserDictionary(std::string path) : m_path(std::move(path))
{
    if (!OpenOrCreate(m_path)) {
        m_path = GetFallbackPath();
        // With neither file usable the dictionary starts empty, without an error.
        if (!OpenOrCreate(m_path))
            return;
    }
    if (ReadWholeFile(m_path, m_text) != FileError::None)
        throw SpellError{"Error reading the user dictionary file"};
    if (m_text.size() > kLargestText)
        throw SpellError{"User dictionary too large."};
}

std::string CUserDictionary::GetDefaultPath()
{
    const std::string path = FindFileNoCase(GetDataDirectory(), kFileName);
    const std::optional<FileStatus> usual = GetFileStatus(path);
    const std::optional<FileStatus> fallback = GetFileStatus(GetFallbackPath());
    if (!fallback)
        return path;
    // A dictionary only grows, so within one second the larger is the newer.
    const bool usualIsNewer =
        usual && std::pair(usual->modified, usual->size) >= std::pair(fallback->modified, fallback->size);
    return usualIsNewer ? path : GetFallbackPath();
}

size_t CUserDictionary::Add(std::string_view word)
{
    const std::string entry = MakeWordListEntry(word);
    // At 29950 bytes "a" still fits, as "A," brings the text to 29952; "ab" is refused. Duplicates
    // are not looked for here.
    if (word.empty() || m_text.size() + entry.size() > kLargestText)
        return 0;
    m_text += entry;
    m_changed = true;
    return entry.size();
}

void CUserDictionary::SaveIfChanged()
{
    if (!m_changed)
        return;
    FileError error = WriteWholeFile(m_path, m_text);
    // A full disk is reported at once; other errors get a second attempt at the fallback path.
    const bool needsFallback = error != FileError::None && error != FileError::DiskFull;
    if (needsFallback)
        error = WriteWholeFile(GetFallbackPath(), m_text);
    if (error == FileError::DiskFull)
        throw SpellError{"Error writing the user dictionary file"};
    if (error != FileError::None)
        throw SpellError{"Error accessing the user dictionary file."};

    // A throw above leaves the flag set, so the next call writes again.
    m_changed = false;
    if (needsFallback) {
        m_path = GetFallbackPath();
        MessageBox(nullptr, "Creating user dictionary in windows dir", {});
    }
}
