#include "client/base/search_expr.h"

#include "platform/core/string_table.h"

#include <utility>

namespace {

constexpr int kNoHitsText = 5012;
constexpr int kNotIndexedText = 5013;
constexpr int kInvalidSyntaxText = 5014;
constexpr int kNotSetText = 5015;
constexpr int kUnknownErrorText = 5016;

const CStringTable kStrings{
    {kNoHitsText, "No items were found."},
    {kNotIndexedText,
     "Your search could not be executed.  The following word(s) are not indexed because they occur very often:"},
    {kInvalidSyntaxText, "Invalid syntax in search expression."},
    {kNotSetText, "The search result is a NOT-set."},
    {kUnknownErrorText, "Unknown error during search."},
};

constexpr std::string_view kSpaces = " \t\n\v\f\r";
constexpr std::string_view kOperators = "@&|<!()";
constexpr uint16_t kNearDistance = 8;

std::string g_lastSearchText;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool StartsWord(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

CSearchExpr::CSearchExpr(std::string_view text) : m_text(text)
{
    m_lookahead = ScanToken();
    m_root = ParseExpression();
    if (m_root->unbounded)
        m_status = SearchStatus::NotSet;
}

std::string CSearchExpr::GetErrorText(SearchStatus status)
{
    switch (status) {
    case SearchStatus::Parsed:
        return LoadString(kNoHitsText);
    case SearchStatus::NotIndexed:
        return LoadString(kNotIndexedText);
    case SearchStatus::InvalidSyntax:
        return LoadString(kInvalidSyntaxText);
    case SearchStatus::NotSet:
        return LoadString(kNotSetText);
    }
    return LoadString(kUnknownErrorText);
}

CSearchExpr::TokenClass CSearchExpr::Classify(std::string_view token)
{
    const std::pair<std::string_view, TokenClass> reserved[] = {
        {"", TokenClass::End},          {"&", TokenClass::And},  {"and", TokenClass::And},   {"|", TokenClass::Or},
        {"or", TokenClass::Or},         {"!", TokenClass::Not},  {"not", TokenClass::Not},   {"<", TokenClass::Before},
        {"before", TokenClass::Before}, {"@", TokenClass::Near}, {"near", TokenClass::Near}, {"(", TokenClass::Open},
        {")", TokenClass::Close},
    };
    for (const auto& [text, tokenClass] : reserved) {
        if (token == text)
            return tokenClass;
    }
    return IsDigit(token.front()) ? TokenClass::Number : TokenClass::Word;
}

std::string CSearchExpr::ScanToken()
{
    m_position = std::min(m_text.find_first_not_of(kSpaces, m_position), m_text.size());
    if (m_status == SearchStatus::InvalidSyntax || m_position == m_text.size())
        return {};
    if (kOperators.find(m_text[m_position]) != std::string_view::npos)
        return {m_text[m_position++]};
    if (!StartsWord(m_text[m_position])) {
        m_status = SearchStatus::InvalidSyntax;
        return {};
    }

    std::string word;
    for (; m_position < m_text.size(); ++m_position) {
        const char c = m_text[m_position];
        if (StartsWord(c) || c == '*' || c == '.')
            word += c;
        else if (c != '\'')
            break;
    }
    return word;
}

std::string CSearchExpr::NextToken()
{
    return std::exchange(m_lookahead, ScanToken());
}

CSearchExpr::TokenClass CSearchExpr::PeekToken() const
{
    return m_status == SearchStatus::InvalidSyntax ? TokenClass::End : Classify(m_lookahead);
}

std::unique_ptr<CSearchListNode> CSearchExpr::ParseExpression()
{
    auto list = std::make_unique<CSearchListNode>();
    list->left = ParseFactor();
    list->unbounded = list->left->unbounded;

    while (PeekToken() == TokenClass::And || PeekToken() == TokenClass::Or) {
        const bool isAnd = Classify(NextToken()) == TokenClass::And;
        auto joined = std::make_unique<CSearchListNode>();
        joined->joinedBy = isAnd ? CSearchListNode::Operator::And : CSearchListNode::Operator::Or;
        joined->right = ParseFactor();
        joined->unbounded =
            isAnd ? list->unbounded && joined->right->unbounded : list->unbounded || joined->right->unbounded;
        joined->left = std::move(list);
        list = std::move(joined);
    }
    return list;
}

std::unique_ptr<CSearchFactorNode> CSearchExpr::ParseFactor()
{
    auto factor = std::make_unique<CSearchFactorNode>();
    switch (PeekToken()) {
    case TokenClass::Open:
        NextToken();
        factor->child = ParseExpression();
        factor->unbounded = factor->child->unbounded;
        if (Classify(NextToken()) != TokenClass::Close)
            m_status = SearchStatus::InvalidSyntax;
        break;
    case TokenClass::Not:
        NextToken();
        factor->child = ParseFactor();
        factor->negated = factor->unbounded = true;
        break;
    case TokenClass::Word:
    case TokenClass::Number:
        factor->child = ParseTerm();
        break;
    default:
        m_status = SearchStatus::InvalidSyntax;
    }
    return factor;
}

std::unique_ptr<CSearchTermNode> CSearchExpr::ParseTerm()
{
    auto term = std::make_unique<CSearchTermNode>();
    const std::string token = NextToken();
    const size_t star = token.find('*');
    term->isPrefix = star != std::string::npos;
    term->word = token.substr(0, star);
    m_terms.push_back(term->word);

    const TokenClass next = PeekToken();
    if (next == TokenClass::Number) {
        m_status = SearchStatus::NotIndexed;
    } else if (next == TokenClass::Word) {
        term->next = ParseTerm();
    } else if (next == TokenClass::Near || next == TokenClass::Before) {
        NextToken();
        if (next == TokenClass::Near) {
            term->ordered = false;
            term->distance = kNearDistance;
        }
        if (PeekToken() == TokenClass::Number)
            term->distance = static_cast<uint16_t>(ParseInt(NextToken()));
        term->next = ParseTerm();
    }
    return term;
}

const std::string& GetLastSearchText()
{
    return g_lastSearchText;
}

void SetLastSearchText(std::string text)
{
    g_lastSearchText = std::move(text);
}
