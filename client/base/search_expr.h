#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// "Unknown error during search.": what is said of a search that could not be done.
inline constexpr int IDS_SEARCH_FAILED = 5016;

/// How a search text parsed, numbered as the server numbers the end of a search.
enum class SearchStatus : uint8_t { Parsed = 0, NotIndexed = 105, InvalidSyntax = 106, NotSet = 107 };

class CWordAutomaton;
struct CSearchNode;
using CSearchNodes = std::vector<std::unique_ptr<CSearchNode>>;

/// A node owns its children. It frees them without recursion, since the text sets how deep a tree is.
struct CSearchNode {
    virtual ~CSearchNode() = default;

    /// Whether it would match all items but some.
    bool unbounded = false;

protected:
    /// For the destructor of every kind of node.
    void FreeChildren();

private:
    virtual void TakeChildren(CSearchNodes& into) = 0;
};

/// A word, and how far from it the next word of a phrase or a proximity chain may stand.
struct CSearchTermNode : CSearchNode {
    std::string word;
    bool isPrefix = false;
    std::unique_ptr<CSearchTermNode> next;
    bool ordered = true;
    uint16_t distance = 1;

    ~CSearchTermNode() override { FreeChildren(); }

private:
    void TakeChildren(CSearchNodes& into) override;
};

struct CSearchFactorNode : CSearchNode {
    bool negated = false;
    std::unique_ptr<CSearchNode> child;

    ~CSearchFactorNode() override { FreeChildren(); }

private:
    void TakeChildren(CSearchNodes& into) override;
};

struct CSearchListNode : CSearchNode {
    enum class Operator { And, Or, Single };

    Operator joinedBy = Operator::Single;
    std::unique_ptr<CSearchNode> left;
    std::unique_ptr<CSearchFactorNode> right;

    ~CSearchListNode() override { FreeChildren(); }

private:
    void TakeChildren(CSearchNodes& into) override;
};

/// A parsed search text. The server evaluates it; the client needs only its validity and its terms.
class CSearchExpr {
public:
    explicit CSearchExpr(std::string_view text);

    SearchStatus GetError() const { return m_status; }
    /// For `Parsed`, what a search without hits says.
    static std::string GetErrorText(SearchStatus status);

    /// In the order of the text, and cut at "*". After an error, those that came before it.
    const std::vector<std::string>& GetTerms() const { return m_terms; }
    const CSearchListNode& GetRoot() const { return *m_root; }

private:
    enum class TokenClass { End, And, Or, Not, Before, Near, Open, Close, Number, Word };

    static TokenClass Classify(std::string_view token);
    std::string ScanToken();
    std::string NextToken();
    TokenClass PeekToken() const;

    std::unique_ptr<CSearchListNode> ParseExpression();
    std::unique_ptr<CSearchTermNode> ParseTerm();

    SearchStatus m_status = SearchStatus::Parsed;
    std::string m_text;
    size_t m_position = 0;
    std::string m_lookahead;
    std::vector<std::string> m_terms;
    std::unique_ptr<CSearchListNode> m_root;
};

/// The text of the search that was started last in this run.
const std::string& GetLastSearchText();
void SetLastSearchText(std::string text);
/// The terms of that text, built once for each search however many texts are walked with them.
const CWordAutomaton& GetLastSearchTerms();
