/*
 * Checks words against the dictionaries, remembers what the user decided about them, and keeps the
 * outcome of the last check for GetResult. CheckWord asks the history first, then the dictionaries
 * through LookUp, and at last the user through AskUser. Flags, replacement and suggestions are
 * shared by reference with the dialog, so they must be set up before it runs and read after it.
 * Dictionaries are loaded by the first operation that goes through WithDictionaries, which also
 * turns a SpellError into a message and a false result.
 */
#include "spell/spell_checker.h"

#include "platform/core/code_page.h"
#include "platform/dialogs/message_box.h"
#include "platform/system/paths.h"
#include "platform/window/input.h"
#include "spell/spell_error.h"
#include "spell/suggestions.h"

namespace {

// "John's" becomes "john", so one history entry serves a word in every case and with or without
// the possessive.
std::string GetStem(std::string_view word)
{
    return AnsiLower(StripPossessive(word));
}

} // namespace

SpellVerdict CSpellChecker::LookUp(std::string_view word, bool suggest)
{
    // This value stays when WithDictionaries catches an error before the action has assigned a
    // verdict.
    SpellVerdict verdict = kDictionariesUnusable;
    m_suggestions.clear();
    WithDictionaries([&](CDictionarySet& dictionaries) {
        verdict = dictionaries.Contains(word, suggest ? &m_suggestions : nullptr) ? kWordFound : kWordNotFound;
    });
    return verdict;
}

bool CSpellChecker::CheckWord(std::string_view word, int options, HWND parent)
{
    m_replacement.clear();
    m_suggestions.clear();
    // The empty action merely makes sure that the dictionaries are loaded; their failure takes
    // precedence over an overlong word.
    m_flags = !WithDictionaries([](CDictionarySet&) {}) ? kSpellUnavailable
              : word.size() > kMaxSpellWord             ? kSpellTooLong
                                                        : 0;
    if (m_flags)
        return false;

    const std::string stem = GetStem(word);
    if (stem.size() == 1)
        return true;
    if (const auto decided = m_history.find(stem); decided != m_history.end()) {
        if (decided->second.empty())
            return true;
        m_flags = kSpellReplaced;
        // The history holds lower case stems, so the form is rebuilt from the present word: with
        // "the" stored for "teh", "Teh's" yields "The's".
        m_replacement = MatchCase(decided->second, word);
        return false;
    }

    // The first lookup collects nothing, as gathering suggestions reads further cells; only a word
    // that is not found pays for that. The second lookup can fail in its turn, so the verdict is
    // tested for unusable dictionaries after both.
    SpellVerdict verdict = LookUp(stem, false);
    if (verdict != kWordFound && (options & kBeepWhenWrong))
        MessageBeep();
    if (verdict == kWordNotFound)
        verdict = LookUp(stem, true);
    if (verdict == kDictionariesUnusable)
        m_flags = kSpellUnavailable;
    if (verdict != kWordNotFound)
        return verdict == kWordFound;

    for (std::string& suggestion : m_suggestions)
        suggestion = MatchCase(suggestion, word);
    if (options & kShowCorrectionDialog)
        AskUser(word, stem, parent);
    return false;
}

SpellResult CSpellChecker::GetResult() const
{
    SpellResult result{.flags = m_flags};
    // copy writes at most kMaxSpellWord characters and adds no terminating null.
    m_replacement.copy(result.replacement, kMaxSpellWord);
    for (const std::string& suggestion : m_suggestions)
        suggestion.copy(result.suggestions[result.count++], kMaxSpellWord);
    return result;
}

// Does not load the dictionaries: before they are loaded it adds nothing and returns 0.
size_t CSpellChecker::AddToUserDictionary(std::string_view word)
{
    return m_dictionaries ? m_dictionaries->GetUserDictionary().Add(word) : 0;
}

bool CSpellChecker::ResetUserDictionary(const char* newPath, std::string* currentPath)
{
    return WithDictionaries([&](CDictionarySet& dictionaries) {
        CUserDictionary& user = dictionaries.GetUserDictionary();
        // The caller gets the path in use before the change. The old dictionary is then saved
        // before another takes its place; a null or equal path only reports and saves.
        if (currentPath)
            *currentPath = user.GetPath();
        const bool changes = newPath && newPath != user.GetPath();
        user.SaveIfChanged();
        if (changes)
            user = CUserDictionary(newPath);
    });
}

bool CSpellChecker::ClearHistory()
{
    return WithDictionaries([this](CDictionarySet&) { m_history.clear(); });
}

bool CSpellChecker::WithDictionaries(const std::function<void(CDictionarySet&)>& action)
{
    try {
        // When loading throws, m_dictionaries stays empty, so the next operation tries again and
        // may show the message again.
        if (!m_dictionaries) {
            // A library that the program links against is never entered, and lies beside the program.
            const std::string library = m_module == HMODULE::None ? GetProgramPath() : GetModuleFileName(m_module);
            m_dictionaries = CDictionarySet::Load(GetDirectoryOf(library));
        }
        action(*m_dictionaries);
        return true;
    } catch (const SpellError& error) {
        MessageBox(nullptr, error.message, {});
        return false;
    }
}

void CSpellChecker::AskUser(std::string_view word, const std::string& stem, HWND parent)
{
    // Also when the dialog cannot be shown.
    m_flags = kSpellExited;
    m_correctionDialog.Run(word, parent);
    // Taken before the dialog bit is added, so that the comparisons below see the bare choice.
    const uint16_t choice = m_flags;
    m_flags |= kSpellDialogShown;
    if (choice == kSpellAdded)
        AddToUserDictionary(stem);
    else if (choice != kSpellExited)
        m_history[stem] = GetStem(m_replacement);
}
