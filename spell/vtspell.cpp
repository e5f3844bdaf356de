/*
 * Puts a plain function interface over one spelling checker that the whole process shares. The
 * answer to a check stays in g_checker, and STLOADRESULT copies it out; SPELLWORD does both in one
 * call. STPARSELINE and SPELLCONVERT work on the caller's buffers and leave the checker alone.
 */
#include "spell/vtspell.h"

#include "spell/spell_checker.h"
#include "spell/suggestions.h"

#include <algorithm>

namespace {

CSpellChecker g_checker;

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

VT_EXPORT int LibMain(HMODULE module)
{
    g_checker.SetModule(module);
    return 1;
}

VT_EXPORT int WEP(int)
{
    return 1;
}

int STPARSELINE(const char* text, char* word, int* wordStart, int* position, int textLength)
{
    const char* end = text + textLength;
    // A word begins at a letter but may run on through apostrophes. " don't go" from 0 gives
    // "don't", start 1, position 6 and length 5. With no letter left, start and position both
    // become textLength.
    const char* first = std::find_if(text + std::clamp(*position, 0, textLength), end, IsAsciiLetter);
    const char* last = std::find_if(first, end, [](char c) { return !IsAsciiLetter(c) && c != '\''; });
    *std::copy(first, last, word) = '\0';
    *wordStart = static_cast<int>(first - text);
    *position = static_cast<int>(last - text);
    return *position - *wordStart;
}

SpellVerdict SPELLDICT(const char* word, int length, int mode)
{
    // A negative length counts as 0, and one beyond the terminator is cut to the word.
    return g_checker.LookUp(std::string_view(word).substr(0, std::max(length, 0)), mode & kCollectSuggestions);
}

int STLOADRESULT(SpellResult* result)
{
    *result = g_checker.GetResult();
    return 1;
}

int SPELLCONVERT(char* target, const char* source)
{
    // The result is a string of its own, so target can be overwritten although it was the input.
    const std::string converted = MatchCase(target, source);
    *std::ranges::copy(converted, target).out = '\0';
    return 1;
}

int ADDTOUSERDICT(const char* word)
{
    return static_cast<int>(g_checker.AddToUserDictionary(word));
}

int STRESETUSERDICT(const char* newPath, std::string* currentPath)
{
    return g_checker.ResetUserDictionary(newPath, currentPath);
}

int SPELLWORD(const char* word, int options, HWND parent, SpellResult* result)
{
    const bool correct = g_checker.CheckWord(word, options, parent);
    STLOADRESULT(result);
    return correct;
}

int STCLEARHIST()
{
    return g_checker.ClearHistory();
}

LRESULT STCORRECTION(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return g_checker.GetCorrectionDialog().HandleMessage(dialog, message, wParam, lParam);
}
