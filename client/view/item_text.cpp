/*
 * Turns postings into plain text for the clipboard, a file or a mail. The three commands at the
 * end call FormatForExport, which picks the walk, runs CItemTextWriter through FormatItemText and
 * reports trouble to the user. The writer fetches each posting as it comes to it, formats it and
 * appends it whole. Fetches and dialogs wait, and the Vosk or the items may go meanwhile, hence
 * the weak references. Attachments are fetched only for mail; their cached files stay locked until
 * SendItemAsMail unlocks them.
 */
#include "client/view/item_text.h"

#include "client/base/busy_cursor.h"
#include "client/base/file_cache.h"
#include "client/base/mail.h"
#include "client/dialogs/posting_messages.h"
#include "client/view/message_list.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/file_fetch.h"
#include "platform/core/code_page.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/system/file.h"
#include "platform/system/paths.h"
#include "platform/window/clipboard.h"
#include "toolkit/misc/error_box.h"

#include <algorithm>

namespace {

constexpr int kTruncatedText = 1136;
constexpr int kNotFetchedText = 1190;

const CStringTable kStrings{
    {kTruncatedText, "The copied discussion has been truncated due to its long length."},
    {kNotFetchedText, "The full text of the selected item could not be obtained from the server."},
};

constexpr char kLineEnd[] = "\r\n";

/// The posting whose title a mail about the item bears: the nearest subject or bulletin at or above it. A bulletin
/// heads no discussion, but it has a title as a subject does.
const CMessage* FindTitledPosting(const CItem& item)
{
    const CItem* above = &item;
    while (above && above->GetType() != ItemType::Subject && above->GetType() != ItemType::Bulletin)
        above = above->GetParentItem();
    return static_cast<const CMessage*>(above);
}

/// Formats postings one after another. Any of its waits may end the Vosk, and with it the items.
class CItemTextWriter {
public:
    CItemTextWriter(CVosk& vosk, const ItemTextOptions& options, std::string& text)
        : m_vosk(&vosk), m_options(options), m_text(text)
    {
    }

    TextResult Write(CItem& top)
    {
        CNodeRef node = &top;
        for (int level = 0; node; node = FindNext(node, level)) {
            if (const TextResult result = WritePosting(node, m_options.depth + level); result != TextResult::Complete)
                return result;
            if (m_options.walk != TextWalk::WithReplies)
                break;
        }
        // FindNext also returns nothing when the Vosk closes, so the end of the walk alone does
        // not prove success.
        return IsOpen() ? TextResult::Complete : TextResult::Failed;
    }

private:
    bool IsOpen() const { return m_vosk && !m_vosk->IsClosing(); }

    /// Parents before their replies. `level` counts from the first posting.
    CNodeRef FindNext(CNodeRef node, int& level)
    {
        // If A has replies B and C, and B has D, the order is A, B, D, C at levels 0, 1, 2, 1.
        // From D the loop climbs to B, lowers the level to 1 and finds C. At level 0 it stops, so
        // siblings of the first posting are left out.
        if (const CNodeRef child = m_vosk->GetFirstChild(node); child.As<CMessage>()) {
            ++level;
            return child;
        }
        for (; level > 0 && IsOpen() && node; --level) {
            if (const CNodeRef sibling = m_vosk->GetNextSibling(node); sibling.As<CMessage>())
                return sibling;
            node = node ? node->GetParent() : nullptr;
        }
        return {};
    }

    TextResult WritePosting(const CNodeRef& node, int depth)
    {
        // FetchItem may wait, so the node is tested again after it.
        if (!IsOpen() || !m_vosk->FetchItem(*AsItem(node)) || !node)
            return TextResult::Failed;

        std::string line = FormatPosting(*node.As<CMessage>(), depth);
        for (size_t index = 0; m_options.attachments && index < node.As<CMessage>()->GetAttachments().size(); ++index) {
            line += ListAttachment(*node.As<CMessage>()->GetAttachment(index));
            if (!IsOpen())
                return TextResult::Failed;
        }
        // The limit counts what the text held before, and a posting goes in whole or not at all:
        // with 32000 bytes and a limit of 32767, a line of 767 fits and one of 768 does not.
        if (m_text.size() + line.size() > m_options.maxLength)
            return TextResult::TooLong;
        m_text += line;
        return TextResult::Complete;
    }

    std::string FormatPosting(const CMessage& posting, int depth) const
    {
        std::string line;
        // At depth 2 a posting opens with a blank line and two '>' characters. At depth 0, or for
        // ItemOnly, a title may stand on its own line instead, but not for a plain message.
        if (m_options.walk != TextWalk::ItemOnly && depth > 0)
            line = kLineEnd + std::string(depth, '>') + ' ';
        else if (m_options.withTitle && posting.GetType() != ItemType::Message && !posting.GetSubject().empty())
            line = posting.GetSubject() + kLineEnd;

        const UserRef& author = posting.GetAuthor();
        line += '(' + (author ? author->GetName().Format(NameStyle::FirstAndLast) : std::string()) + ')';
        if (!posting.GetText().empty())
            line += ' ' + posting.GetText();
        return line + kLineEnd;
    }

    /// Gives its line, which is empty for one that cannot be fetched.
    std::string ListAttachment(const CAttachment& attachment)
    {
        // Copied before the wait, after which the attachment may be gone.
        const std::string name = attachment.GetName();
        const JobSlot<std::string> fetched;
        FileFetch fetch{.mode = FetchFileMode::KeepLocked, .wait = WaitMode::Wait};
        // The lambda's copy of the slot shares its value with this one, so the path can be read
        // after the wait; an empty path stands for failure.
        fetch.onDone = [fetched](bool succeeded, const std::string& path) { *fetched = succeeded ? path : ""; };
        m_vosk->OpenFileItem(attachment, std::move(fetch));
        if ((*fetched).empty())
            return {};

        const std::string fileName = GetFileNameOf(*fetched);
        // Listed so that the caller can unlock it, as KeepLocked leaves the file locked.
        m_options.attachments->files.push_back({*fetched, Utf8ToAnsi(fileName), std::string::npos});
        std::string line = LoadString(IDS_ATTACHMENT) + ": " + name;
        if (Utf8ToAnsi(fileName) != name)
            line += " (attached here as " + Utf8ToAnsi(fileName) + ')';
        return line + kLineEnd;
    }

    const WeakRef<CVosk> m_vosk;
    const ItemTextOptions& m_options;
    std::string& m_text;
};

/// Tells the user what is amiss. False when there is nothing to export.
bool FormatForExport(CItem& item, CMessageList& outline, ItemTextOptions options, std::string& text)
{
    const WeakRef<CVosk> vosk = outline.GetVosk();
    TextResult result = TextResult::Failed;
    {
        // The block ends the busy cursor and the wait before an error box is shown.
        const CBusyCursor busy;
        const CModalWait wait(*vosk);
        options.walk = PrepareItemText(item, outline);
        result = FormatItemText(item, *vosk, options, text);
    }
    if (!vosk || vosk->IsClosing())
        return false;
    // A text that is too long is reported but still exported, cut after the last posting that
    // fitted.
    if (result != TextResult::Complete)
        ShowErrorBoxID(result == TextResult::TooLong ? kTruncatedText : kNotFetchedText);
    return result != TextResult::Failed;
}

void ShowFileWarning(std::string_view text)
{
    MessageBox(nullptr, text, "Warning", MB_ICONSTOP);
}

void WriteTextFile(const std::string& path, std::string_view text)
{
    CReplacementFile file;
    if (file.Begin(path) != FileError::None)
        return ShowFileWarning("Unable to create file");
    // An exception from Write and a failed Commit both end at the warning below.
    try {
        file.Write(text.data(), text.size());
        if (file.Commit() == FileError::None)
            return;
    } catch (const CFileException&) {
    }
    ShowFileWarning("Error writing to file");
}

} // namespace

TextResult FormatItemText(CItem& item, CVosk& vosk, const ItemTextOptions& options, std::string& text)
{
    return item.IsMessage() ? CItemTextWriter(vosk, options, text).Write(item) : TextResult::Complete;
}

TextWalk PrepareItemText(CItem& item, CMessageList& outline)
{
    if (item.GetType() != ItemType::Subject || !outline.IsExpanded(&item))
        return TextWalk::ItemOnly;
    outline.GetVosk()->RequestItemAndChildren(item, kFetchEverything);
    return TextWalk::WithReplies;
}

void CopyItemToClipboard(CItem& item, CMessageList& outline)
{
    if (std::string text; FormatForExport(item, outline, {}, text))
        SetClipboardText(text);
}

void SaveItemTextAs(CMessageList& outline)
{
    const WeakRef<CMessageList> list = &outline;
    // Taken before the dialog, so the item saved is the one that was current when the command
    // began.
    const WeakRef<CItem> item = outline.GetCurrentItem();
    FileDialogOptions options;
    options.save = true;
    options.flags = OFN_OVERWRITEPROMPT;
    options.filter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
    options.defaultExtension = "TXT";
    CFileDialog dialog(std::move(options), &outline);
    if (dialog.DoModal() != IDOK || dialog.GetPathName().empty() || !list || !item)
        return;

    // A file has no length limit: npos is the greatest size_t, which no text exceeds.
    if (std::string text; FormatForExport(*item, outline, {.maxLength = std::string::npos}, text))
        WriteTextFile(dialog.GetPathName(), text);
}

void SendItemAsMail(CMessageList& outline)
{
    const WeakRef<CMessageList> list = &outline;
    const WeakRef<CVosk> vosk = outline.GetVosk();
    CItem* const item = outline.GetCurrentItem();
    if (!item)
        return;
    const CMessage* const titled = FindTitledPosting(*item);
    // Copied before formatting, which may wait while the posting goes away. The mail gets the
    // title separately, hence withTitle is off.
    const std::string title = titled ? titled->GetSubject() : std::string();

    std::string text;
    CMailRequest attachments;
    const bool isFormatted = FormatForExport(*item, outline, {.withTitle = false, .attachments = &attachments}, text);

    const auto isCached = [](const CMailRequest::File& file) {
        return CFileCache::Get()->GetFileState(file.path) == CacheFileState::Complete;
    };
    // With no attachments all_of is true, so the mail goes out with text alone.
    if (isFormatted && vosk && !vosk->IsClosing() && std::ranges::all_of(attachments.files, isCached))
        SendMailMessage(title, text, {}, attachments, true, list.Get());
    // Runs even when formatting failed or no mail was sent, as the files fetched by then are
    // locked.
    for (const CMailRequest::File& file : attachments.files)
        CFileCache::Get()->UnlockFile(file.path);
}
