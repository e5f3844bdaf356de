/*
 * Parses a search text into a tree of lists, factors and terms, and keeps the last search text of
 * the run with its compiled terms. The constructor scans one token ahead; ParseExpression and
 * ParseTerm then choose by PeekToken and consume by NextToken, which scans the next one. Once the
 * syntax is invalid, the scanner gives empty tokens and PeekToken answers End, so the parser runs
 * out by itself and still returns a tree. The words met on the way are collected as terms.
 */
#include "client/base/search_expr.h"

#include "client/base/word_automaton.h"
#include "platform/core/string_table.h"

#include <utility>

namespace {

constexpr int kNoHitsText = 5012;
constexpr int kNotIndexedText = 5013;
constexpr int kInvalidSyntaxText = 5014;
constexpr int kNotSetText = 5015;

const CStringTable kStrings{
    {kNoHitsText, "No items were found."},
    {kNotIndexedText,
     "Your search could not be executed.  The following word(s) are not indexed because they occur very often:"},
    {kInvalidSyntaxText, "Invalid syntax in search expression."},
    {kNotSetText, "The search result is a NOT-set."},
    {IDS_SEARCH_FAILED, "Unknown error during search."},
};

constexpr std::string_view kSpaces = " \t\n\v\f\r";
constexpr std::string_view kOperators = "@&|<!()";
constexpr uint16_t kNearDistance = 8;

std::string g_lastSearchText;
/// Compiled when first asked for, and dropped when another search starts.
std::unique_ptr<CWordAutomaton> g_lastSearchTerms;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool StartsWord(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void Take(std::unique_ptr<CSearchNode> child, CSearchNodes& into)
{
    if (child)
        into.push_back(std::move(child));
}

/// An expression being read: the whole text, or what stands inside a parenthesis.
struct OpenExpression {
    std::unique_ptr<CSearchListNode> list;
    // Read only once there is a list, and by then an operator has set it.
    CSearchListNode::Operator nextJoin = CSearchListNode::Operator::Single;
    /// The NOTs read before the factor that is due, the innermost last.
    std::vector<std::unique_ptr<CSearchFactorNode>> negations;

    void Append(std::unique_ptr<CSearchFactorNode> factor)
    {
        // The innermost NOT wraps the factor first, and the result becomes the child of the one
        // before it.
        for (; !negations.empty(); negations.pop_back()) {
            negations.back()->child = std::move(factor);
            factor = std::move(negations.back());
        }
        // Lists grow to the left and neither operator binds tighter: "a or b and c" becomes (a or
        // b) and c.
        auto joined = std::make_unique<CSearchListNode>();
        if (!list) {
            joined->unbounded = factor->unbounded;
            joined->left = std::move(factor);
        } else {
            const bool isAnd = nextJoin == CSearchListNode::Operator::And;
            joined->joinedBy = nextJoin;
            // An AND is bounded by either side, an OR only by both: "a and not b" can be searched,
            // while "a or not b" ends as a NOT-set.
            joined->unbounded = isAnd ? list->unbounded && factor->unbounded : list->unbounded || factor->unbounded;
            joined->right = std::move(factor);
            joined->left = std::move(list);
        }
        list = std::move(joined);
    }
};

} // namespace

CSearchExpr::CSearchExpr(std::string_view text) : m_text(text)
{
    m_lookahead = ScanToken();
    m_root = ParseExpression();
    // The root is never null, since even an empty text appends one factor before ParseExpression
    // returns.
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
    return LoadString(IDS_SEARCH_FAILED);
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
    // The empty token has matched above, so there is a first character; it alone decides, and
    // "3com" counts as a number.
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
    // Apostrophes are skipped without ending the word, so "don't" gives "dont", just as
    // CWordAutomaton passes over them in a text.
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
    // ScanToken runs before the exchange, so an unreadable character sets the error while the good
    // token in front of it is still returned.
    return std::exchange(m_lookahead, ScanToken());
}

CSearchExpr::TokenClass CSearchExpr::PeekToken() const
{
    return m_status == SearchStatus::InvalidSyntax ? TokenClass::End : Classify(m_lookahead);
}

// Each node is freed with its children already taken, so no destructor calls another that frees children.
void CSearchNode::FreeChildren()
{
    CSearchNodes pending;
    // The call must come from the destructor of each kind: by the time the base destructor runs,
    // the override is gone.
    TakeChildren(pending);
    while (!pending.empty()) {
        // Held outside the list, because TakeChildren adds to it.
        const std::unique_ptr<CSearchNode> node = std::move(pending.back());
        pending.pop_back();
        node->TakeChildren(pending);
    }
}

void CSearchTermNode::TakeChildren(CSearchNodes& into)
{
    Take(std::move(next), into);
}

void CSearchFactorNode::TakeChildren(CSearchNodes& into)
{
    Take(std::move(child), into);
}

void CSearchListNode::TakeChildren(CSearchNodes& into)
{
    Take(std::move(left), into);
    Take(std::move(right), into);
}

// Parentheses and NOTs nest as deep as the text says, so they are kept on a list of their own, not on the stack.
std::unique_ptr<CSearchListNode> CSearchExpr::ParseExpression()
{
    std::vector<OpenExpression> open(1);
    for (;;) {
        auto factor = std::make_unique<CSearchFactorNode>();
        switch (PeekToken()) {
        case TokenClass::Open:
            NextToken();
            open.emplace_back();
            continue;
        case TokenClass::Not:
            NextToken();
            factor->negated = factor->unbounded = true;
            open.back().negations.push_back(std::move(factor));
            continue;
        case TokenClass::Word:
        case TokenClass::Number:
            factor->child = ParseTerm();
            break;
        default:
            m_status = SearchStatus::InvalidSyntax;
        }

        // Hang the factor in, and close every parenthesis that ends after it.
        for (;;) {
            open.back().Append(std::move(factor));
            if (PeekToken() == TokenClass::And || PeekToken() == TokenClass::Or) {
                // Classified from the returned token, since fetching it may set the error that
                // makes PeekToken answer End.
                const bool isAnd = Classify(NextToken()) == TokenClass::And;
                open.back().nextJoin = isAnd ? CSearchListNode::Operator::And : CSearchListNode::Operator::Or;
                break;
            }
            if (open.size() == 1)
                return std::move(open.back().list);

            // The finished parenthesis becomes a factor of the level around it, where the next
            // round appends it and applies the NOTs before it.
            factor = std::make_unique<CSearchFactorNode>();
            factor->unbounded = open.back().list->unbounded;
            factor->child = std::move(open.back().list);
            open.pop_back();
            // A missing parenthesis does not stop the loop; PeekToken then answers End, and the
            // levels still open are closed one by one.
            if (Classify(NextToken()) != TokenClass::Close)
                m_status = SearchStatus::InvalidSyntax;
        }
    }
}

std::unique_ptr<CSearchTermNode> CSearchExpr::ParseTerm()
{
    std::unique_ptr<CSearchTermNode> first;
    // `link` points at the slot for the next term; it stays valid as each term has its own
    // allocation.
    for (std::unique_ptr<CSearchTermNode>* link = &first;; link = &(*link)->next) {
        CSearchTermNode& term = *(*link = std::make_unique<CSearchTermNode>());
        const std::string token = NextToken();
        // What follows the star is dropped: "inter*net" becomes the prefix "inter".
        const size_t star = token.find('*');
        term.isPrefix = star != std::string::npos;
        term.word = token.substr(0, star);
        m_terms.push_back(term.word);

        const TokenClass next = PeekToken();
        // A number directly behind a term ends the parse and is not collected: "version 3" leaves
        // the term "version".
        if (next == TokenClass::Number) {
            m_status = SearchStatus::NotIndexed;
            return first;
        }
        // Plain neighbours keep the defaults, in order and at distance 1. "a near b" gives either
        // order at distance 8, "a near 3 b" either order at 3, and "a before 3 b" keeps the order
        // at 3.
        if (next == TokenClass::Near || next == TokenClass::Before) {
            NextToken();
            if (next == TokenClass::Near) {
                term.ordered = false;
                term.distance = kNearDistance;
            }
            if (PeekToken() == TokenClass::Number)
                term.distance = static_cast<uint16_t>(ParseInt(NextToken()));
        } else if (next != TokenClass::Word) {
            return first;
        }
    }
}

const std::string& GetLastSearchText()
{
    return g_lastSearchText;
}

void SetLastSearchText(std::string text)
{
    g_lastSearchText = std::move(text);
    g_lastSearchTerms.reset();
}

const CWordAutomaton& GetLastSearchTerms()
{
    if (!g_lastSearchTerms) {
        g_lastSearchTerms = std::make_unique<CWordAutomaton>();
        g_lastSearchTerms->BuildFromSearchText(g_lastSearchText);
    }
    return *g_lastSearchTerms;
}
