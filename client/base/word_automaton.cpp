#include "client/base/word_automaton.h"

#include "client/base/search_expr.h"
#include "platform/core/code_page.h"
#include "toolkit/misc/sorted_string_list.h"

#include <algorithm>
#include <span>
#include <unordered_set>

namespace {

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

constexpr uint32_t kUnnumbered = UINT32_MAX;

/// A state while the automaton is built.
struct BuildState {
    bool accepting = false;
    /// In the order of their characters' bytes.
    std::vector<std::pair<char, uint32_t>> transitions;

    bool operator==(const BuildState&) const = default;
};

/// Finds the states that accept the same rest of a word, known by their index among the states being built.
class CStateRegister {
public:
    explicit CStateRegister(const std::vector<BuildState>& states) : m_known(0, Hash{states}, Equal{states}) {}

    /// The state already known to be the same as this one, or this one, which is known from then on.
    uint32_t FindOrAdd(uint32_t state) { return *m_known.insert(state).first; }

private:
    struct Hash {
        const std::vector<BuildState>& states;

        size_t operator()(uint32_t index) const
        {
            const BuildState& state = states[index];
            size_t hash = state.accepting;
            for (const auto& [character, target] : state.transitions)
                hash = (hash * 31 + static_cast<unsigned char>(character)) * 1000003 + target;
            return hash;
        }
    };
    struct Equal {
        const std::vector<BuildState>& states;

        bool operator()(uint32_t a, uint32_t b) const { return states[a] == states[b]; }
    };

    std::unordered_set<uint32_t, Hash, Equal> m_known;
};

struct Numbering {
    /// The states that are reached, by their index among those built.
    std::vector<uint32_t> order;
    /// The new number of each state built, by its index.
    std::vector<uint32_t> numbers;
};

/// In the order in which a walk by breadth reaches them, the start state first. States that were merged into others
/// are left out.
Numbering NumberByBreadth(const std::vector<BuildState>& states)
{
    Numbering numbering{{0}, std::vector<uint32_t>(states.size(), kUnnumbered)};
    auto& [order, numbers] = numbering;
    numbers[0] = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        for (const auto& [character, target] : states[order[i]].transitions) {
            if (numbers[target] == kUnnumbered) {
                numbers[target] = static_cast<uint32_t>(order.size());
                order.push_back(target);
            }
        }
    }
    return numbering;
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

// The words are added in their order, each along the states of the longest beginning that it shares with the one
// before. A state that the next word leaves behind takes no more words, so it is merged at once with a known state
// that accepts the same rest, or becomes known itself. Each letter of the words is handled a few times, not once for
// each word or rest of a word that holds it.
void CWordAutomaton::Build(const CSortedStringList& words)
{
    std::vector<std::string> lowerCaseWords;
    for (const std::string& word : words)
        lowerCaseWords.push_back(AnsiLower(WithoutEndingPeriods(word)));
    std::ranges::sort(lowerCaseWords);
    const auto [last, end] = std::ranges::unique(lowerCaseWords);
    lowerCaseWords.erase(last, end);

    std::vector<BuildState> states(1);
    CStateRegister known(states);
    // The states along the word added last, from the start state.
    std::vector<uint32_t> path{0};
    const auto leavePathBelow = [&](size_t length) {
        for (; path.size() > length + 1; path.pop_back())
            states[path[path.size() - 2]].transitions.back().second = known.FindOrAdd(path.back());
    };

    std::string_view previous;
    for (const std::string& word : lowerCaseWords) {
        const size_t shared = std::ranges::mismatch(previous, word).in2 - word.begin();
        leavePathBelow(shared);
        for (const char character : std::string_view(word).substr(shared)) {
            const auto added = static_cast<uint32_t>(states.size());
            states.emplace_back();
            states[path.back()].transitions.emplace_back(character, added);
            path.push_back(added);
        }
        states[path.back()].accepting = true;
        previous = word;
    }
    leavePathBelow(0);

    m_states.clear();
    m_transitions.clear();
    const auto [order, numbers] = NumberByBreadth(states);
    m_states.reserve(order.size());
    for (const uint32_t index : order) {
        const BuildState& state = states[index];
        m_states.push_back({static_cast<uint32_t>(m_transitions.size()),
                            static_cast<uint32_t>(state.transitions.size()), state.accepting});
        for (const auto& [character, target] : state.transitions)
            m_transitions.push_back({character, numbers[target]});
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

/// The states that a word can be in as it is walked, and what tells them apart in the next step.
struct CWordAutomaton::Walk {
    std::vector<const State*> states;
    std::vector<const State*> next;
    /// The step in which each state, by its number, was last taken into the next states. One state leads to one
    /// other at most, and passing over a period never to itself, so this is made only once a word is in two states.
    std::vector<uint32_t> stepOfState;
    uint32_t step = 0;
};

// A word is walked in every state that it can be in: "v1.2" is both the term v1.2 and, passing over its period, the
// term v12. Only periods inside a word add states; each step takes every state once, however many of the states
// before lead to it, so a step costs no more than the states that it has.
std::optional<WordMatch> CWordAutomaton::NextMatch(std::string_view text, size_t& position, Walk& walk) const
{
    auto& [states, next, stepOfState, step] = walk;
    const auto take = [&](const State* state) {
        uint32_t& taken = stepOfState[state - m_states.data()];
        if (taken != step) {
            taken = step;
            next.push_back(state);
        }
    };
    const auto advance = [&](char character, bool canPassOver) {
        next.clear();
        if (states.size() <= 1) {
            for (const State* state : states) {
                if (canPassOver)
                    next.push_back(state);
                if (const State* target = Follow(state, character))
                    next.push_back(target);
            }
            std::swap(states, next);
            return;
        }

        stepOfState.resize(m_states.size());
        if (++step == 0) {
            std::ranges::fill(stepOfState, 0);
            step = 1;
        }
        for (const State* state : states) {
            if (canPassOver)
                take(state);
            if (const State* target = Follow(state, character))
                take(target);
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
            advance(AnsiLower(text[position++]), false);
            if (position == text.size() || !IsJoiner(text[position]))
                continue;
            const char joiner = text[position++];
            if (joiner == '.' && position < text.size() && IsWordCharacter(text[position]))
                advance('.', true);
        }
        if (std::ranges::any_of(states, &State::accepting)) {
            if (IsJoiner(text[position - 1]))
                --position;
            return WordMatch{start, position - start};
        }
    }
    return std::nullopt;
}

std::optional<WordMatch> CWordAutomaton::NextMatch(std::string_view text, size_t& position) const
{
    Walk walk;
    return NextMatch(text, position, walk);
}

std::vector<WordMatch> CWordAutomaton::FindMatches(std::string_view text) const
{
    std::vector<WordMatch> matches;
    Walk walk;
    size_t position = 0;
    while (const std::optional<WordMatch> match = NextMatch(text, position, walk))
        matches.push_back(*match);
    return matches;
}
