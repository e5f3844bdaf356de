/*
 * Splits a query into tokens once and evaluates it anew against each text by recursive descent,
 * with no syntax tree in between. ReadExpression joins factors, ReadFactor handles negation and
 * parentheses, and ReadChain handles words and their distances. They share m_next, the place in
 * the tokens, so each has to consume its part of the query whatever the result.
 */
#include "tests/server/store/text_query.h"

#include "platform/core/text.h"

#include <algorithm>
#include <cctype>
#include <fnmatch.h>

namespace {

constexpr int kNearDistance = 8;
constexpr std::string_view kOperators[] = {"&", "and", "|", "or", "!", "not", "<", "before", "@", "near", "(", ")"};

/// Words hold letters, digits and `inWords`; each of `symbols` stands alone; apostrophes are dropped.
std::vector<std::string> Split(std::string_view text, std::string_view inWords, std::string_view symbols)
{
    std::vector<std::string> tokens;
    bool isInWord = false;
    for (const char character : text) {
        if (character == '\'')
            continue;
        const bool belongs =
            std::isalnum(static_cast<unsigned char>(character)) || inWords.find(character) != text.npos;
        if (belongs && isInWord)
            tokens.back() += character;
        else if (belongs || symbols.find(character) != text.npos)
            tokens.emplace_back(1, character);
        isInWord = belongs;
    }
    return tokens;
}

} // namespace

CTextQuery::CTextQuery(std::string_view query) : m_tokens(Split(query, "*", "@&|<!()")) {}

bool CTextQuery::Matches(std::string_view text)
{
    m_words = Split(text, "", "");
    m_next = 0;
    return m_tokens.empty() || ReadExpression();
}

bool CTextQuery::Accept(std::string_view word, std::string_view symbol)
{
    const bool isNext = m_next < m_tokens.size() && (m_tokens[m_next] == word || m_tokens[m_next] == symbol);
    m_next += isNext;
    return isNext;
}

bool CTextQuery::IsAtWord() const
{
    // Operators end a chain. Without this, the "or" in "pump or valve" would be taken for the next
    // word of a phrase.
    return m_next < m_tokens.size() && std::ranges::count(kOperators, m_tokens[m_next]) == 0;
}

std::string CTextQuery::Take()
{
    return m_next < m_tokens.size() ? m_tokens[m_next++] : std::string();
}

std::vector<int> CTextQuery::FindWord(const std::string& term) const
{
    const size_t star = term.find('*');
    std::vector<int> places;
    for (size_t i = 0; i < m_words.size(); ++i) {
        // Both sides are cut at the star: "har*" compares the first 3 characters. Without a star,
        // npos leaves both whole.
        if (EqualsNoCase(m_words[i].substr(0, star), term.substr(0, star)))
            places.push_back(static_cast<int>(i));
    }
    return places;
}

bool CTextQuery::ReadExpression()
{
    bool value = ReadFactor();
    for (;;) {
        // "And" and "or" bind equally, from left to right: "a or b and c" is (a or b) and c. The
        // compound assignments do not short-circuit, so the right side's tokens are consumed even
        // when the value is settled.
        if (Accept("and", "&"))
            value &= ReadFactor();
        else if (Accept("or", "|"))
            value |= ReadFactor();
        else
            return value;
    }
}

bool CTextQuery::ReadFactor()
{
    if (Accept("not", "!"))
        return !ReadFactor();
    if (!Accept("(", "("))
        return ReadChain();
    const bool value = ReadExpression();
    Accept(")", ")");
    return value;
}

bool CTextQuery::ReadChain()
{
    // Holds the places where the chain so far ends. Each further word keeps only its places within
    // reach of one of them: in the text "harbor pump test", the phrase "harbor test" fails, as the
    // gap is 2, but "harbor before 2 test" matches.
    std::vector<int> ends = FindWord(Take());
    for (;;) {
        const bool isNear = Accept("near", "@");
        const bool hasOperator = isNear || Accept("before", "<");
        if (!IsAtWord())
            return !ends.empty();

        int distance = isNear ? kNearDistance : 1;
        if (hasOperator && std::isdigit(static_cast<unsigned char>(m_tokens[m_next].front())))
            distance = ParseInt(Take());
        std::vector<int> places = FindWord(Take());
        std::erase_if(places, [&](int place) {
            return std::ranges::none_of(ends, [&](int end) {
                const int gap = isNear ? std::abs(place - end) : place - end;
                return gap > 0 && gap <= distance;
            });
        });
        ends = std::move(places);
    }
}

bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    // The copies give fnmatch the terminating null that a string_view does not promise.
    return pattern == "*.*" || fnmatch(std::string(pattern).c_str(), std::string(name).c_str(), FNM_CASEFOLD) == 0;
}
