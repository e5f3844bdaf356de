#pragma once

#include "platform/system/library.h"
#include "platform/window/handle.h"

#include <cstddef>
#include <cstdint>

// The exports of the spelling library. It keeps one dictionary set for the process, loaded when a call first needs it.
// A failure with its files shows a message box, and the next call tries again.

inline constexpr size_t kMaxSpellWord = 25;
inline constexpr size_t kMaxSuggestions = 12;

using SpellSlot = char[kMaxSpellWord + 1];

enum SpellFlag : uint16_t {
    kSpellIgnored = 0x01,
    kSpellReplaced = 0x02, ///< By a suggestion, or by what the history holds.
    kSpellDialogShown = 0x04,
    kSpellTooLong = 0x08,
    kSpellUnavailable = 0x10,
    kSpellExited = 0x20,
    kSpellAdded = 0x40,
    kSpellRetyped = 0x80,
};

struct SpellResult {
    uint16_t flags; ///< This and the replacement are those of the last SPELLWORD.
    SpellSlot replacement;
    uint16_t count;
    SpellSlot suggestions[kMaxSuggestions]; ///< The best comes first.
};

enum SpellVerdict : int { kDictionariesUnusable = -1, kWordNotFound = 0, kWordFound = 1 };

/// The mode of SPELLDICT that also collects suggestions, for STLOADRESULT.
inline constexpr int kCollectSuggestions = 0x1;

// The options of SPELLWORD.
inline constexpr int kShowCorrectionDialog = 0x1;
inline constexpr int kBeepWhenWrong = 0x2;

/// Copies the next word at or after `position` and returns its length, 0 when none is left. `word` must have room for
/// the longest one of the text and a terminator.
VT_EXPORT int STPARSELINE(const char* text, char* word, int* wordStart, int* position, int textLength);

/// Looks up a word in lower case.
VT_EXPORT SpellVerdict SPELLDICT(const char* word, int length, int mode);
VT_EXPORT int STLOADRESULT(SpellResult* result);

/// Gives `target`, a SpellSlot, the letter case and the possessive ending of `source`.
VT_EXPORT int SPELLCONVERT(char* target, const char* source);

/// Returns the length of the new entry, 0 when nothing was added.
VT_EXPORT int ADDTOUSERDICT(const char* word);

/// Saves a changed user dictionary, and changes to the one at `newPath` when that is given. `currentPath`, when given,
/// gets the path that was in use. 0 on failure, which leaves the dictionary in memory as it was.
VT_EXPORT int STRESETUSERDICT(const char* newPath, std::string* currentPath);

/// Checks a word as an editor would, remembering what the user decided. 1 for a correct or ignored word.
VT_EXPORT int SPELLWORD(const char* word, int options, HWND parent, SpellResult* result);
/// Forgets those decisions.
VT_EXPORT int STCLEARHIST();
/// The procedure of the correction dialog, whose template is kStCorrectionDialog and whose parameter is the word as
/// given. It offers the suggestions of the last check, and STLOADRESULT reports the user's answer.
VT_EXPORT LRESULT STCORRECTION(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
inline constexpr UINT kStCorrectionDialog = 11000;
