#pragma once

#include "spell/main_dictionary.h"
#include "spell/user_dictionary.h"

#include <vector>

/// All the dictionaries that a word is looked up in. Loading and looking up throw SpellError.
class CDictionarySet {
public:
    /// Loads the set "dict" from the first of `libraryDirectory`, the current directory and those of PATH that has it.
    static CDictionarySet Load(const std::string& libraryDirectory);

    /// Takes a word in lower case. `suggestions`, when given, gets corrections for one that is not found.
    bool Contains(std::string_view word, std::vector<std::string>* suggestions = nullptr);

    CUserDictionary& GetUserDictionary() { return m_user; }

private:
    explicit CDictionarySet(const std::string& directory);

    CMainDictionary m_main;
    std::string m_applicationWords;
    /// The words of one and two letters, each between commas.
    std::string m_smallWords;
    CUserDictionary m_user;
};
