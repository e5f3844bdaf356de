#include "client/base/word_automaton.h"

#include "client/base/search_expr.h"
#include "platform/core/code_page.h"
#include "toolkit/misc/sorted_string_list.h"

#include <algorithm>
#include <map>
#include <span>

namespace {

using Suffixes = std::set<std::string>;

bool IsWordCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/// These may stand inside a word. An apostrophe never counts; a period counts for the terms that hold one there.
bool IsJoiner(char c)
{
    return c == '\'' || c == '.';
}

/// A text never ends a word with a period, so neither can a term.
std::string_view WithoutEndingPeriods(std::string_view word)
{
    return word.substr(0, word.find_last_not_of('.') + 1);
}

} // namespace

void CWordAutomaton::BuildFromSearchText(std::string_view text)
{
    const CSearchExpr expression(text);
    CSortedStringList words;
    for (const std::string& term : expression.GetTerms())
        words.Insert(term);
    Build(words);
}

void CWordAutomaton::Build(const CSortedStringList& words)
{
    m_states.clear();
    m_transitions.clear();

    // A state is known by the suffixes that it accepts, which is what keeps the automaton minimal.
    std::map<Suffixes, uint32_t> stateOfSuffixes;
    std::vector<const Suffixes*> suffixesOfState;
    const auto findOrAddState = [&](Suffixes suffixes) {
        const auto [entry, isNew] = stateOfSuffixes.emplace(std::move(suffixes), suffixesOfState.size());
        if (isNew)
            suffixesOfState.push_back(&entry->first);
        return entry->second;
    };

    Suffixes lowerCaseWords;
    for (const std::string& word : words)
        lowerCaseWords.insert(AnsiLower(WithoutEndingPeriods(word)));
    findOrAddState(std::move(lowerCaseWords));

    while (m_states.size() < suffixesOfState.size()) {
        const Suffixes& suffixes = *suffixesOfState[m_states.size()];
        std::map<char, Suffixes> groups;
        for (const std::string& suffix : suffixes) {
            if (!suffix.empty())
                groups[suffix.front()].insert(suffix.substr(1));
        }
        m_states.push_back(
            {static_cast<uint32_t>(m_transitions.size()), static_cast<uint32_t>(groups.size()), suffixes.contains("")});
        for (auto& [character, group] : groups)
            m_transitions.push_back({character, findOrAddState(std::move(group))});
    }
}

const CWordAutomaton::State* CWordAutomaton::Follow(const State* state, char character) const
{
    if (!state)
        return nullptr;
    for (const Transition& transition :
         std::span(m_transitions).subspan(state->firstTransition, state->transitionCount)) {
        if (transition.character == character)
            return &m_states[transition.target];
    }
    return nullptr;
}

// A word is walked in every state that it can be in: "v1.2" is both the term v1.2 and, passing over its period, the
// term v12. Only periods inside a word add states, so there are seldom more than one or two.
std::optional<WordMatch> CWordAutomaton::NextMatch(std::string_view text, size_t& position) const
{
    std::vector<const State*> states;
    std::vector<const State*> next;
    const auto step = [&](char character, bool canPassOver) {
        next.clear();
        if (canPassOver)
            next = states;
        for (const State* state : states) {
            const State* target = Follow(state, character);
            if (target && std::ranges::find(next, target) == next.end())
                next.push_back(target);
        }
        std::swap(states, next);
    };

    while (position < text.size()) {
        if (!IsWordCharacter(text[position])) {
            ++position;
            continue;
        }

        const size_t start = position;
        states.assign(m_states.empty() ? 0 : 1, m_states.data());
        while (position < text.size() && IsWordCharacter(text[position])) {
            step(AnsiLower(text[position++]), false);
            if (position == text.size() || !IsJoiner(text[position]))
                continue;
            const char joiner = text[position++];
            if (joiner == '.' && position < text.size() && IsWordCharacter(text[position]))
                step('.', true);
        }
        if (std::ranges::any_of(states, &State::accepting)) {
            if (IsJoiner(text[position - 1]))
                --position;
            return WordMatch{start, position - start};
        }
    }
    return std::nullopt;
}

std::vector<WordMatch> CWordAutomaton::FindMatches(std::string_view text) const
{
    std::vector<WordMatch> matches;
    size_t position = 0;
    while (const std::optional<WordMatch> match = NextMatch(text, position))
        matches.push_back(*match);
    return matches;
}
