#pragma once

#include <string>
#include <string_view>
#include <vector>

/// A search text, evaluated as it is read: words, "word*", phrases, and, or, not, near, before and parentheses.
class CTextQuery {
public:
    explicit CTextQuery(std::string_view query);

    /// An empty query matches every text.
    bool Matches(std::string_view text);

private:
    bool Accept(std::string_view word, std::string_view symbol);
    bool IsAtWord() const;
    std::string Take();
    std::vector<int> FindWord(const std::string& term) const;

    bool ReadExpression();
    bool ReadFactor();
    bool ReadChain();

    std::vector<std::string> m_tokens;
    size_t m_next = 0;
    std::vector<std::string> m_words;
};

/// With "*" and "?", in any case. "*.*" also matches a name without a dot.
bool MatchesPattern(std::string_view name, std::string_view pattern);
