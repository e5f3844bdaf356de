#include "client/base/search_expr.h"
#include "client/base/word_automaton.h"
#include "toolkit/misc/sorted_string_list.h"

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

TEST(SearchExpr, TakesAnyDepthOfNestingOrLengthOfPhrase)
{
    constexpr size_t kDepth = 100'000;
    const auto repeat = [](std::string_view piece, size_t times) {
        std::string text;
        for (size_t i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    const struct {
        std::string text;
        SearchStatus status;
        size_t termCount;
    } cases[] = {
        {repeat("(", kDepth), InvalidSyntax, 0},
        {repeat("(", kDepth) + "a" + repeat(")", kDepth), Parsed, 1},
        {repeat("!", kDepth) + "a", NotSet, 1},
        {repeat("word ", kDepth), Parsed, kDepth},
        {repeat("a near ", kDepth) + "b", Parsed, kDepth + 1},
        {repeat("a | ", kDepth) + "b", Parsed, kDepth + 1},
        {repeat("(a & ", kDepth) + "b" + repeat(")", kDepth), Parsed, kDepth + 1},
    };
    for (const auto& [text, status, termCount] : cases) {
        const CSearchExpr expression(text);
        EXPECT_EQ(expression.GetError(), status) << text.substr(0, 20);
        EXPECT_EQ(expression.GetTerms().size(), termCount) << text.substr(0, 20);
    }
}

TEST(SearchExpr, NestsAsWritten)
{
    const CSearchExpr expression("!(a | b) & c");
    ASSERT_EQ(expression.GetError(), Parsed);
    const CSearchListNode& root = expression.GetRoot();
    EXPECT_EQ(root.joinedBy, CSearchListNode::Operator::And);
    EXPECT_FALSE(root.unbounded);
    EXPECT_EQ(dynamic_cast<const CSearchTermNode&>(*root.right->child).word, "c");

    const auto& first = dynamic_cast<const CSearchListNode&>(*root.left);
    const auto& negation = dynamic_cast<const CSearchFactorNode&>(*first.left);
    EXPECT_TRUE(negation.negated && negation.unbounded);
    const auto& parenthesis = dynamic_cast<const CSearchFactorNode&>(*negation.child);
    EXPECT_FALSE(parenthesis.negated);
    const auto& inner = dynamic_cast<const CSearchListNode&>(*parenthesis.child);
    EXPECT_EQ(inner.joinedBy, CSearchListNode::Operator::Or);
    EXPECT_EQ(dynamic_cast<const CSearchTermNode&>(*inner.right->child).word, "b");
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
        {"v1.2", "Install V1.2, not v1.3 or v12.", {{8, 4}}},
        {"v1.2", "see v1.2.", {{4, 4}}},
        {"u.s.a", "The U.S.A. and the USA", {{4, 5}}},
        {"v12", "v1.2 v12", {{0, 4}, {5, 3}}},
        {"usa", "U.S.A.", {{0, 5}}},
        {"v1.2 or v13", "v1.3 v1.2 v1..2", {{0, 4}, {5, 4}}},
        {"etc.", "and so on, etc.", {{11, 3}}},
        {"tap taps top tops", "Tap, TAPS tOp tops tapped stop", {{0, 3}, {5, 4}, {10, 3}, {14, 4}}},
        {"report", "reporter report", {{9, 6}}},
        {"1995", "In 1995, 19950 and 995", {{3, 4}}},
        {"o'brien", "O'Brien, O'Brien's obrien", {{0, 7}, {19, 6}}},
        {"v1.2.3", "v1.2.3 v123 v1.23 v1.2.3. v1.2.3.4", {{0, 6}, {18, 6}}},
        {"Tide OR Gauge", "tide or gauge OR", {{0, 4}, {5, 2}, {8, 5}, {14, 2}}},
        {"comp computer", "comp computers computer", {{0, 4}, {15, 8}}},
        {"walking talking walk talk", "Talking walks walk", {{0, 7}, {14, 4}}},
        {"a1", "A1 a1b a 1", {{0, 2}}},
        {"a.b.c a.bc ab.c", "a.b.c ab.c abc a.bc", {{0, 5}, {6, 4}, {15, 4}}},
    };
    for (const auto& [search, text, matches] : cases) {
        CWordAutomaton automaton;
        automaton.BuildFromSearchText(search);
        EXPECT_EQ(automaton.FindMatches(text), matches) << search;
    }
}

TEST(WordAutomaton, FindsTheLongestWordThatTheSearchBarTakes)
{
    std::string letters, dotted = "0";
    for (size_t i = 1; letters.size() < 32767; ++i)
        letters += static_cast<char>('a' + i % 26);
    for (size_t i = 1; dotted.size() < 32767; ++i)
        dotted += "." + std::to_string(i % 10);
    for (const std::string& word : {letters, dotted}) {
        ASSERT_EQ(word.size(), 32767u);
        CWordAutomaton automaton;
        automaton.BuildFromSearchText(word);
        const std::string text = word.substr(1) + " " + word + "s " + word + ". " + word.substr(0, 32766);
        EXPECT_EQ(automaton.FindMatches(text), (std::vector<WordMatch>{{65536, 32767}}));
    }
}

TEST(WordAutomaton, TakesTheWordsOfAListAsTheyAre)
{
    const struct {
        std::vector<std::string> words;
        const char* text;
        std::vector<WordMatch> matches;
    } cases[] = {
        {{"caf\xC9", "caf"}, "CAF\xC9 caf\xE9", {{0, 3}, {5, 3}}},
        {{"", "..."}, "a . b", {}},
        {{"Mixed", "CASE"}, "mixed case", {{0, 5}, {6, 4}}},
    };
    for (const auto& [words, text, matches] : cases) {
        CSortedStringList list;
        for (const std::string& word : words)
            list.Insert(word);
        CWordAutomaton automaton;
        automaton.Build(list);
        EXPECT_EQ(automaton.FindMatches(text), matches) << text;
    }
}

TEST(WordAutomaton, TheTermsOfTheLastSearchFollowItsText)
{
    const std::string text = "Tide gauge";
    SetLastSearchText("tide");
    const std::vector<WordMatch> tide = GetLastSearchTerms().FindMatches(text);
    SetLastSearchText("gauge");
    EXPECT_EQ(GetLastSearchTerms().FindMatches(text), (std::vector<WordMatch>{{5, 5}}));
    EXPECT_EQ(tide, (std::vector<WordMatch>{{0, 4}}));
    SetLastSearchText({});
    EXPECT_EQ(GetLastSearchTerms().FindMatches(text), std::vector<WordMatch>{});
}

TEST(WordAutomaton, WordsWithTheSameEndShareTheirStates)
{
    const struct {
        const char* search;
        size_t states;
    } cases[] = {
        {"tap taps top tops", 5},
        {"report reports", 8},
        {"walking talking walk talk", 8},
        {"a b c", 2},
        {"v1.2 v12", 5},
        {"", 1},
    };
    for (const auto& [search, states] : cases) {
        CWordAutomaton automaton;
        automaton.BuildFromSearchText(search);
        EXPECT_EQ(automaton.GetStateCount(), states) << search;
    }
}

} // namespace
