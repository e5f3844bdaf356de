#pragma once

#include "spell/correction_dlg.h"
#include "spell/dictionary_set.h"
#include "spell/vtspell.h"

#include <map>
#include <optional>

/// The library's state behind its exports: the dictionaries, the outcome of the last check, and what the user decided
/// about earlier words. There is one.
class CSpellChecker {
public:
    CSpellChecker() = default;
    CSpellChecker(const CSpellChecker&) = delete;
    CSpellChecker& operator=(const CSpellChecker&) = delete;

    void SetModule(HMODULE module) { m_module = module; }

    SpellVerdict LookUp(std::string_view word, bool suggest);
    bool CheckWord(std::string_view word, int options, HWND parent);
    SpellResult GetResult() const;

    size_t AddToUserDictionary(std::string_view word);
    bool ResetUserDictionary(const char* newPath, std::string* currentPath);
    bool ClearHistory();
    CCorrectionDialog& GetCorrectionDialog() { return m_correctionDialog; }

private:
    /// Runs `action` on the loaded dictionaries. False, after a message, when they fail.
    bool WithDictionaries(const std::function<void(CDictionarySet&)>& action);
    void AskUser(std::string_view word, const std::string& stem, HWND parent);

    HMODULE m_module = HMODULE::None;
    std::optional<CDictionarySet> m_dictionaries;

    uint16_t m_flags = 0;
    std::string m_replacement;
    std::vector<std::string> m_suggestions;

    /// From a word to its replacement, which is empty for one that is ignored.
    std::map<std::string, std::string> m_history;
    CCorrectionDialog m_correctionDialog{m_suggestions, m_flags, m_replacement};
};
