/*
 * Builds the context menus for several kinds of item by appending entries in display order. The
 * overrides share helpers for the reply, posting, file and closing entries, and take rights from
 * the view but lock and tracking state from the item. An entry that is not permitted is still
 * appended, with false passed for it, whereas the Mark entry is left out where no level is given.
 */
#include "client/base/command_ids.h"
#include "client/vosk/model/folder.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/vosk_views.h"
#include "toolkit/misc/popup_menu.h"

using namespace Command;

namespace {

void AppendReply(CMenu& menu, const CItemView& view)
{
    AppendMenuCommand(kReply, view.GetContextRights().Has(SectionRight::Post), menu);
}

// The new-subject command is a parameter because folders and messages use different ids. Deletion
// has its own test, apart from posting.
void AppendPostingCommands(CMenu& menu, const CItemView& view, UINT newSubjectCommand)
{
    AppendMenuCommand(newSubjectCommand, view.CanPost(), menu);
    AppendMenuCommand(kNewFolder, view.CanPost(), menu);
    AppendMenuCommand(kDelete, view.CanDeleteCurrent(), menu);
}

void AppendFileCommands(CMenu& menu)
{
    for (const UINT command : {kView, kLaunch, kSaveAs})
        AppendMenuCommand(command, true, menu);
}

/// The group that ends every menu. It has a Mark entry where there is a `level` to show.
void AppendCommonCommands(CMenu& menu, std::optional<TrackLevel> level)
{
    menu.AppendSeparator();
    // An empty level leaves the entry out, while TrackLevel::None shows it unchecked.
    if (level)
        AppendMenuCheckCommand(kMark, *level != TrackLevel::None, true, menu);
    AppendMenuCommand(kFyi, true, menu);
    AppendMenuCommand(kInfo, true, menu);
}

} // namespace

void COutlineItem::BuildContextMenu(CMenu& menu, const CItemView&) const
{
    AppendMenuCommand(kInfo, true, menu);
}

void CFolder::BuildContextMenu(CMenu& menu, const CItemView& view) const
{
    AppendMenuCommand(kAddFile, view.CanPost(), menu);
    AppendPostingCommands(menu, view, kNewSubjectInFolder);
    AppendCommonCommands(menu, GetTrackLevel());
}

void CMessage::BuildContextMenu(CMenu& menu, const CItemView& view) const
{
    AppendReply(menu, view);
    AppendPostingCommands(menu, view, kNewSubject);
    // The check mark reflects the discussion, not the message: a reply shows the level of the top
    // above it, and a message without a top counts as untracked.
    const CItem* top = FindDiscussionTop(*this);
    AppendCommonCommands(menu, top ? top->GetTrackLevel() : TrackLevel::None);
}

void CPrivateDiscussion::BuildContextMenu(CMenu& menu, const CItemView& view) const
{
    AppendReply(menu, view);
    AppendPostingCommands(menu, view, kNewSubject);
    AppendMenuCommand(kDrop, true, menu);
    AppendCommonCommands(menu, GetTrackLevel());
}

void CBulletin::BuildContextMenu(CMenu& menu, const CItemView& view) const
{
    AppendPostingCommands(menu, view, kNewSubject);
    AppendCommonCommands(menu, std::nullopt);
}

void CAttachment::BuildContextMenu(CMenu& menu, const CItemView&) const
{
    AppendFileCommands(menu);
    AppendMenuCommand(kPrint, true, menu);
    AppendCommonCommands(menu, std::nullopt);
}

void CRevision::BuildContextMenu(CMenu& menu, const CItemView&) const
{
    AppendFileCommands(menu);
    AppendCommonCommands(menu, std::nullopt);
}

void CFileDocument::BuildContextMenu(CMenu& menu, const CItemView& view) const
{
    // The Vosk is tested before it is dereferenced, so a view without one permits no update.
    const bool mayUpdate = view.CanPost() && view.GetVosk() && IsLockedByMe(*view.GetVosk());
    const bool mayBreakLock = IsLocked() && view.GetContextRights().Has(SectionRight::Manage);

    AppendFileCommands(menu);
    AppendMenuCommand(kUpdate, mayUpdate, menu);
    AppendMenuCommand(kLock, view.CanPost() && !IsLocked(), menu);
    // Either the user's own lock or the Manage right is enough. With another user's lock and that
    // right, Unlock is permitted while Update and Lock are not.
    AppendMenuCommand(kUnlock, mayUpdate || mayBreakLock, menu);
    menu.AppendSeparator();
    AppendMenuCommand(kNewSubjectInDocument, view.CanPost(), menu);
    AppendMenuCommand(kDelete, view.CanDeleteCurrent(), menu);
    AppendCommonCommands(menu, GetTrackLevel());
}
