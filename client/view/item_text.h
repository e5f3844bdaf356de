#pragma once

#include <cstddef>
#include <string>

class CItem;
class CMessageList;
class CVosk;
struct CMailRequest;

// Postings as plain text. All of these wait for the records that they need.

/// What the clipboard, a drag and a mail can carry.
inline constexpr size_t kMaxItemTextLength = 32767;

enum class TextWalk {
    ItemOnly = 0,
    WithReplies = 1,
    Indented = 2, ///< The item alone, as it stands at its depth in a discussion.
};

enum class TextResult {
    Complete,
    TooLong, ///< The text ends with the last posting that fitted.
    Failed,  ///< A posting could not be fetched, or the Vosk has closed.
};

struct ItemTextOptions {
    TextWalk walk = TextWalk::ItemOnly;
    int depth = 0;
    bool withTitle = true;
    size_t maxLength = kMaxItemTextLength;
    /// Has the attachments fetched into the file cache, where they stay locked, and listed here and in the text.
    CMailRequest* attachments = nullptr;
};

/// Appends to `text`. An item that is no posting adds nothing.
TextResult FormatItemText(CItem& item, CVosk& vosk, const ItemTextOptions& options, std::string& text);

/// A subject that the outline shows expanded goes with its replies, which are asked for here.
TextWalk PrepareItemText(CItem& item, CMessageList& outline);

void CopyItemToClipboard(CItem& item, CMessageList& outline);
/// Both act on the outline's current item.
void SaveItemTextAs(CMessageList& outline);
void SendItemAsMail(CMessageList& outline);
