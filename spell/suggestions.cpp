/*
 * Gathers likely corrections for a misspelt word and fits their case and possessive ending to what
 * was typed. CollectSuggestions runs through the cell of the word's first two letters, then
 * through cells with one of those letters exchanged for another vowel. Each candidate goes to a
 * CShortlist, which scores it with ScoreLikeness and writes it straight into the caller's vector.
 * The candidates are in lower case, and MatchCase is applied separately afterwards.
 */
#include "spell/suggestions.h"

#include "platform/core/code_page.h"
#include "spell/main_dictionary.h"
#include "spell/vtspell.h"

#include <algorithm>

namespace {

constexpr std::string_view kVowels = "aeiouwy";

constexpr int kSameLetterScore = 2;
constexpr int kExchangedPairScore = 4;
constexpr int kShiftedLetterScore = 1;

// Walks both words together, looking one letter ahead. "teh" against "the" scores 2 for "t" and 4
// for the exchanged pair, 6 in all, as much as three equal letters. "helo" against "hello" scores
// 6 for "hel" and 1 for the shifted "o", less 1 for the extra letter: 6.
int ScoreLikeness(std::string_view word, std::string_view candidate)
{
    // Past the end both give a null character, so looking ahead needs no bounds check.
    const auto typed = [&](size_t i) { return i < word.size() ? word[i] : '\0'; };
    const auto offered = [&](size_t j) { return j < candidate.size() ? candidate[j] : '\0'; };

    int score = 0;
    for (size_t i = 0, j = 0; i < word.size() && j < candidate.size(); ++i, ++j) {
        if (typed(i) == offered(j)) {
            score += kSameLetterScore;
        } else if (typed(i) == offered(j + 1) && typed(i + 1) == offered(j)) {
            score += kExchangedPairScore;
            ++i;
            ++j;
        } else {
            j += typed(i) == offered(j + 1);
            i += typed(i + 1) == offered(j);
            score += typed(i) == offered(j) ? kShiftedLetterScore : 0;
        }
    }
    // Only a longer candidate loses points; the min keeps the unsigned subtraction from wrapping.
    const int surplus = static_cast<int>(candidate.size() - std::min(candidate.size(), word.size()));
    return std::max(score - surplus, 0);
}

/// Keeps good candidates in the order of their arrival.
class CShortlist {
public:
    // The threshold bounds both a candidate's length and its score: 8 letters give 48 / 10 = 4.
    // The slots must be empty at the start, since m_scores runs parallel to them.
    CShortlist(std::string_view word, std::vector<std::string>& slots)
        : m_word(word), m_threshold(static_cast<int>(word.size()) * 6 / 10), m_slots(slots)
    {
    }

    void Offer(std::string_view candidate)
    {
        const int score = ScoreLikeness(m_word, candidate);
        if (std::ssize(candidate) < m_threshold || score < m_threshold)
            return;

        size_t slot = m_slots.size();
        if (slot < kMaxSuggestions) {
            m_slots.emplace_back();
            m_scores.emplace_back();
        } else {
            // A full list gives up the first slot with a lower score, not the one with the lowest.
            slot = std::ranges::find_if(m_scores, [&](int held) { return held < score; }) - m_scores.begin();
            if (slot == kMaxSuggestions)
                return;
        }
        m_slots[slot] = candidate;
        m_scores[slot] = score;
        // Among equals the earliest stays best. The best slot can only be overwritten by a higher
        // score, which then becomes the best itself, so m_bestSlot stays right.
        if (score > m_bestScore) {
            m_bestScore = score;
            m_bestSlot = slot;
        }
    }

    void PutBestFirst()
    {
        // Slot 0 also stands for an empty list, whose front must not be touched. The scores are
        // not swapped along, so nothing may be offered after this.
        if (m_bestSlot != 0)
            m_slots.front().swap(m_slots[m_bestSlot]);
    }

private:
    std::string_view m_word;
    int m_threshold;
    std::vector<std::string>& m_slots;
    std::vector<int> m_scores;
    int m_bestScore = -1;
    size_t m_bestSlot = 0;
};

/// The vowels after this one and round again; none for a consonant.
std::string GetOtherVowels(char letter)
{
    // For "i" this gives "ouwyae".
    const size_t at = kVowels.find(letter);
    return at == std::string_view::npos ? "" : std::string(kVowels.substr(at + 1)).append(kVowels.substr(0, at));
}

} // namespace

// Needs at least two letters. On true, the word itself was met, and the list may already hold
// candidates offered before it.
bool CollectSuggestions(CMainDictionary& dictionary, std::string_view word, std::vector<std::string>& suggestions)
{
    suggestions.clear();
    CShortlist shortlist(word, suggestions);
    const auto isWordItself = [&](std::string_view candidate) {
        if (candidate != word)
            shortlist.Offer(candidate);
        return candidate == word;
    };

    if (dictionary.AnyWord(word[0], word[1], isWordItself))
        return true;
    // These cells differ from the word in one of its first two letters, so they cannot contain it
    // and the answers are ignored. For "cot" they are "cu", "cw", "cy", "ca", "ce" and "ci".
    for (const char vowel : GetOtherVowels(word[0]))
        dictionary.AnyWord(vowel, word[1], isWordItself);
    for (const char vowel : GetOtherVowels(word[1]))
        dictionary.AnyWord(word[0], vowel, isWordItself);
    shortlist.PutBestFirst();
    return false;
}

std::string MatchCase(std::string_view word, std::string_view model)
{
    const bool allCapitals = std::ranges::all_of(model, [](char c) { return IsCharUpper(c) || c == '\''; });
    std::string result(word);
    for (size_t i = 0; i < result.size(); ++i) {
        // Letters beyond the model's end, or opposite an apostrophe, become capitals only if the
        // whole model is in capitals: "their" becomes "THEIR" after "TEH", but "Their" after
        // "Teh".
        if (i < model.size() && model[i] != '\'' ? IsCharUpper(model[i]) : allCapitals)
            result[i] = AnsiUpper(result[i]);
    }

    // As long as what was stripped from the model: two characters, a bare apostrophe or nothing.
    // It is left off if the word has its own ending or would grow past kMaxSpellWord.
    const std::string_view ending =
        std::string_view(allCapitals ? "'S" : "'s").substr(0, model.size() - StripPossessive(model).size());
    if (StripPossessive(word) == word && result.size() + ending.size() <= kMaxSpellWord)
        result += ending;
    return result;
}

std::string_view StripPossessive(std::string_view word)
{
    // The bare apostrophe comes last, for forms such as "James'"; the result is a view into the
    // argument and lives no longer than its text.
    for (const std::string_view ending : {"'s", "'S", "'"}) {
        if (word.size() > 1 && word.ends_with(ending))
            return word.substr(0, word.size() - ending.size());
    }
    return word;
}
