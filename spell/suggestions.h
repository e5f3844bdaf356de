#pragma once

#include <string>
#include <string_view>
#include <vector>

class CMainDictionary;

/// Fills `suggestions` with the likeliest corrections of a word, the best first. True when the word itself turned up.
bool CollectSuggestions(CMainDictionary& dictionary, std::string_view word, std::vector<std::string>& suggestions);

/// `word` in the letter case of `model`, and with its possessive ending where that is missing and fits.
std::string MatchCase(std::string_view word, std::string_view model);

/// Without a final "'s" or "'".
std::string_view StripPossessive(std::string_view word);
