/*
 * Registers the commands for replying, starting a subject, making a folder and pasting, each with
 * the test that enables it, and opens the dialogs behind them. PostText chooses between a reply
 * and a new subject by the kind of target, and pasting ends in the same functions once the user
 * has said what the text is to become. Each path checks again for what it needs, because the state
 * may have changed since the command was enabled.
 */
#include "client/base/command_ids.h"
#include "client/dialogs/new_folder_dlg.h"
#include "client/dialogs/new_subject_dlg.h"
#include "client/dialogs/reply_dlg.h"
#include "client/view/message_list.h"
#include "client/view/outline_dialogs.h"
#include "client/vosk/model/vosk.h"
#include "platform/window/clipboard.h"

// The commands that open a dialog in which something is written.

using namespace Command;

namespace {

// Null and items that are not outline items fail the cast and so give false.
bool AcceptsReplies(const CItem* item)
{
    const auto* const listed = dynamic_cast<const COutlineItem*>(item);
    return listed && listed->AcceptsReplies();
}

/// The nearest folder at or above the item; with `orDocument`, also a document.
CItem* FindHolder(CItem* item, bool orDocument)
{
    // For a message in a document that lies in a folder, this stops at the document with
    // orDocument and at the folder without it. Null comes back when no holder is found, or when
    // null was passed in.
    while (item && item->GetType() != ItemType::Folder && !(orDocument && item->GetType() == ItemType::FileDocument))
        item = item->GetParentItem();
    return item;
}

} // namespace

void CMessageList::AddPostingCommands()
{
    AddCommand(kReply, &CMessageList::OnReply, [this](CCmdUI& ui) {
        ui.Enable(AcceptsReplies(GetCurrentItem()) && GetContextRights().Has(SectionRight::Post));
    });
    // The three commands share one handler, since FindHolder works out the folder or document from
    // the current item.
    for (const UINT command : {kNewSubject, kNewSubjectInFolder, kNewSubjectInDocument})
        AddCommand(
            command, [this] { OpenNewSubject(GetCurrentItem(), {}); }, [this](CCmdUI& ui) { ui.Enable(CanPost()); });
    AddCommand(kNewFolder, &CMessageList::OnNewFolder,
               [this](CCmdUI& ui) { ui.Enable(CanPost() && !IsPersonalLevel()); });
    AddCommand(ID_EDIT_PASTE, &CMessageList::OnPaste,
               [this](CCmdUI& ui) { ui.Enable(CanPost() && IsClipboardTextAvailable()); });
}

void CMessageList::OnReply()
{
    if (AcceptsReplies(GetCurrentItem()))
        PostText(*GetCurrentItem(), {});
}

bool CMessageList::OpenNewSubject(CItem* from, std::string text)
{
    CItem* const postBox = GetContextPostBox();
    return postBox && GetVosk() &&
           CNewSubjectDlg::Open(*this, *GetVosk(), *postBox, FindHolder(from, true), std::move(text));
}

// A target that takes replies gets a reply, a section gets a new subject in its own post box, and
// anything else gets a new subject in the post box of the current context.
bool CMessageList::PostText(CItem& target, std::string text)
{
    if (!GetVosk())
        return false;
    if (AcceptsReplies(&target))
        return CReplyDlg::Open(*this, *GetVosk(), target, std::move(text));
    if (target.GetType() != ItemType::Section)
        return OpenNewSubject(&target, std::move(text));

    const WeakRef<CMessageList> self = this;
    const CNodeRef postBox = GetVosk()->GetPostBox(&target);
    return self && postBox && CNewSubjectDlg::Open(*this, *GetVosk(), *AsItem(postBox), nullptr, std::move(text));
}

void CMessageList::OnPaste()
{
    const WeakRef<CMessageList> self = this;
    const WeakRef<CItem> item = GetCurrentItem();
    std::optional<std::string> text = CanPost() ? GetClipboardText() : std::nullopt;
    if (!text || !self)
        return;

    // The item may vanish while the question is open. A new subject can do without it, as
    // FindHolder accepts null, but a reply needs its target.
    const std::optional<PasteAs> choice = AskPasteAs(*this, AcceptsReplies(item.Get()));
    if (self && choice == PasteAs::NewSubject)
        OpenNewSubject(item.Get(), std::move(*text));
    else if (self && choice == PasteAs::Reply && item)
        PostText(*item, std::move(*text));
}

void CMessageList::OnNewFolder()
{
    CItem* const folder = FindHolder(GetCurrentItem(), false);
    // Outside any folder the new one goes directly into the post box.
    if (CItem* const parent = folder ? folder : GetContextPostBox(); parent && GetVosk() && !IsPersonalLevel())
        CNewFolderDlg(*this, *GetVosk(), *parent).DoModal();
}

void CMessageList::ShowPostingSection(CItem& section)
{
    DisplayItem(dynamic_cast<CSection*>(&section));
}
