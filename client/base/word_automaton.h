#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class CSortedStringList;

/// Where a word stands in a text.
struct WordMatch {
    size_t offset;
    size_t length;

    bool operator==(const WordMatch&) const = default;
};

/// Finds the terms of a search in a text, as whole words in any case. It is the smallest automaton for its words, and
/// matches nothing until it has been built.
class CWordAutomaton {
public:
    /// A text that does not parse still gives the terms before its error.
    void BuildFromSearchText(std::string_view text);
    void Build(const CSortedStringList& words);

    /// The first match at or after `position`, which is moved behind it.
    std::optional<WordMatch> NextMatch(std::string_view text, size_t& position) const;
    std::vector<WordMatch> FindMatches(std::string_view text) const;

    size_t GetStateCount() const { return m_states.size(); }

private:
    struct State {
        uint32_t firstTransition;
        uint32_t transitionCount;
        bool accepting;
    };

    struct Transition {
        char character;
        uint32_t target;
    };

    struct Walk;

    std::optional<WordMatch> NextMatch(std::string_view text, size_t& position, Walk& walk) const;
    /// Null stands for the dead state.
    const State* Follow(const State* state, char character) const;

    std::vector<State> m_states;
    std::vector<Transition> m_transitions;
};
