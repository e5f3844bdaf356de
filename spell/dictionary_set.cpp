/*
 * Finds the directory that holds the dictionaries, loads them from there and answers whether a
 * word is in one of them. The two small lists are held in memory as text and searched as such,
 * while the main dictionary reads its data file on demand. A lookup asks the application and user
 * words first, so these can also supply short words, then either the small words or the main
 * dictionary, depending on length.
 */
#include "spell/dictionary_set.h"

#include "platform/system/file.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "spell/spell_error.h"
#include "spell/suggestions.h"
#include "spell/vtspell.h"

namespace {

constexpr std::string_view kDataFile = "dict.d";
constexpr std::string_view kIndexFile = "dict.i";
constexpr size_t kLongestSmallWord = 2;
constexpr size_t kLargestWordList = 32000;

struct WordListFile {
    std::string_view name;
    const char* cannotOpen;
    const char* tooLarge;
    const char* cannotRead;
};

constexpr WordListFile kApplicationFile{"dict.app", "Can not open the application dictionary file.",
                                        "Application dictionary too large.",
                                        "Error reading the application dictionary file"};
constexpr WordListFile kSmallWordFile{"dict.s", "Can not open the small word dictionary file.",
                                      "Small Word dictionary too large.",
                                      "Error reading the small word dictionary file"};

std::string ReadWordList(const std::string& directory, const WordListFile& file)
{
    const std::string path = FindFileNoCase(directory, file.name);
    // Opened once just to tell a file that cannot be opened from one that fails while being read,
    // as each has its own message.
    if (CFile().Open(path, FileMode::Read) != FileError::None)
        throw SpellError{file.cannotOpen};
    std::string text;
    if (ReadWholeFile(path, text) != FileError::None)
        throw SpellError{file.cannotRead};
    if (text.size() > kLargestWordList)
        throw SpellError{file.tooLarge};
    return text;
}

} // namespace

CDictionarySet CDictionarySet::Load(const std::string& libraryDirectory)
{
    std::vector<std::string> directories = Split(GetEnvironmentVariable("PATH"), ':');
    directories.insert(directories.begin(), {libraryDirectory, GetCurrentDirectory()});
    for (const std::string& directory : directories) {
        // The data file alone decides: if another file is missing beside it, the constructor
        // throws and no further directory is tried. The full path keeps later reads of cells
        // independent of a change of the current directory.
        if (!directory.empty() && GetFileStatus(FindFileNoCase(directory, kDataFile)))
            return CDictionarySet(GetFullPath(directory));
    }
    throw SpellError{"Can not locate the dictionary files."};
}

CDictionarySet::CDictionarySet(const std::string& directory)
    : m_main(FindFileNoCase(directory, kIndexFile), FindFileNoCase(directory, kDataFile)),
      m_applicationWords(ReadWordList(directory, kApplicationFile)),
      m_smallWords(ReadWordList(directory, kSmallWordFile)), m_user(CUserDictionary::GetDefaultPath())
{
}

bool CDictionarySet::Contains(std::string_view word, std::vector<std::string>* suggestions)
{
    // Such a word counts as not found, and `suggestions` is left as it was.
    if (word.empty() || word.size() > kMaxSpellWord)
        return false;
    const std::string entry = MakeWordListEntry(word);
    if (m_applicationWords.find(entry) != std::string::npos || m_user.HasEntry(entry))
        return true;
    // The commas make the match whole: "of" is sought as ",of,". Words this short get no
    // suggestions, and never reach CollectSuggestions, which needs two letters to choose its
    // cells.
    if (word.size() <= kLongestSmallWord)
        return m_smallWords.find(',' + std::string(word) + ',') != std::string::npos;
    return suggestions ? CollectSuggestions(m_main, word, *suggestions) : m_main.Contains(word);
}
