#include "client/base/search_expr.h"
#include "client/base/word_automaton.h"

#include <gtest/gtest.h>

namespace {

using enum SearchStatus;

TEST(SearchExpr, GivesTheStatusAndTheTermsSoFar)
{
    const struct {
        const char* text;
        SearchStatus status;
        std::vector<std::string> terms;
    } cases[] = {
        {"tide AND gauge", Parsed, {"tide", "AND", "gauge"}},
        {"(a or b) and not c", Parsed, {"a", "b", "c"}},
        {"a&!b|c", Parsed, {"a", "b", "c"}},
        {"comp* o'brien v1.2", Parsed, {"comp", "obrien", "v1.2"}},
        {"a near 3 b before c", Parsed, {"a", "b", "c"}},
        {"1995", Parsed, {"1995"}},
        {"cat )", Parsed, {"cat"}},
        {"budget 1995", NotIndexed, {"budget"}},
        {"", InvalidSyntax, {}},
        {"*puter", InvalidSyntax, {}},
        {"\"two words\"", InvalidSyntax, {}},
        {"caf\xE9", InvalidSyntax, {"caf"}},
        {"(a or b", InvalidSyntax, {"a", "b"}},
        {"a and", InvalidSyntax, {"a"}},
        {"!memo", NotSet, {"memo"}},
        {"a | !b", NotSet, {"a", "b"}},
    };
    for (const auto& [text, status, terms] : cases) {
        const CSearchExpr expression(text);
        EXPECT_EQ(expression.GetError(), status) << text;
        EXPECT_EQ(expression.GetTerms(), terms) << text;
    }
}

TEST(SearchExpr, ChainsTheWordsOfAPhraseOrAProximity)
{
    const struct {
        const char* text;
        bool ordered;
        int distance;
    } cases[] = {
        {"a b", true, 1}, {"a before b", true, 1}, {"a < 4 b", true, 4}, {"a @ b", false, 8}, {"a near 3 b", false, 3}};
    for (const auto& [text, ordered, distance] : cases) {
        const CSearchExpr expression(text);
        const auto& factor = dynamic_cast<const CSearchFactorNode&>(*expression.GetRoot().left);
        const auto& term = dynamic_cast<const CSearchTermNode&>(*factor.child);
        EXPECT_EQ(term.next->word, "b") << text;
        EXPECT_EQ(term.ordered, ordered) << text;
        EXPECT_EQ(term.distance, distance) << text;
    }
}

TEST(WordAutomaton, FindsWholeWordsInAnyCase)
{
    const struct {
        const char* search;
        const char* text;
        std::vector<WordMatch> matches;
    } cases[] = {
        {"Report or reports", "Reports, report. REPORTED", {{0, 7}, {9, 6}}},
        {"don't", "I don't'", {{2, 5}}},
        {"comp*", "computer comp", {{9, 4}}},
        {"a and (", "b a", {{2, 1}}},
        {"", "anything", {}},
    };
    for (const auto& [search, text, matches] : cases) {
        CWordAutomaton automaton;
        automaton.BuildFromSearchText(search);
        EXPECT_EQ(automaton.FindMatches(text), matches) << search;
    }
}

TEST(WordAutomaton, WordsWithTheSameEndShareTheirStates)
{
    CWordAutomaton automaton;
    automaton.BuildFromSearchText("tap taps top tops");
    EXPECT_EQ(automaton.GetStateCount(), 5u);
}

} // namespace
