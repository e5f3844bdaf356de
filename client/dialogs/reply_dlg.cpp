/*
 * Runs the dialog that writes a reply to an existing item. Open fetches the item first and then
 * creates a dialog that owns itself. OnInitDialog reads the discussion's track level, which
 * decides whether the user may still mark it. MakePosting builds the message, OnPostSent shows the
 * chosen level in the list at once, and OnPostFailed takes it back.
 */
#include "client/dialogs/reply_dlg.h"

#include "client/dialogs/posting_messages.h"
#include "client/dialogs/posting_view.h"
#include "client/vosk/model/item_tree.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/vosk.h"
#include "platform/core/string_table.h"
#include "toolkit/outline/outline_view.h"

namespace {

constexpr int kTabLabels = 119;
constexpr int kCaption = 120;

const CStringTable kStrings{
    {kTabLabels, "%|Spelling|FYI|Options|Original Message|"},
    {kCaption, "Reply"},
};

constexpr UINT kHelpTopic = 119;

} // namespace

bool CReplyDlg::Open(CPostingView& opener, CVosk& vosk, CItem& item, std::string initialText)
{
    // FetchItem waits, and the list can vanish meanwhile. The opener may be used for CreateOver
    // only if this reference is still set afterwards.
    const WeakRef<COutlineView> outline = &opener.GetPostingOutline();
    if (!vosk.FetchItem(item) || !outline || vosk.IsClosing())
        return false;
    return MakeSelfOwned<CReplyDlg>(opener, vosk, item, std::move(initialText))->CreateOver(opener);
}

CReplyDlg::CReplyDlg(CPostingView& opener, CVosk& vosk, CItem& item, std::string initialText)
    : CComposeDlg(opener, vosk, kTabLabels, std::move(initialText)), m_item(&item)
{
    SetHelpID(kHelpTopic);
}

CSection* CReplyDlg::GetSection() const
{
    return m_item ? FindSection(*m_item.Get()) : nullptr;
}

COutlineItem* CReplyDlg::GetDiscussionTop() const
{
    return m_item ? dynamic_cast<COutlineItem*>(FindDiscussionTop(*m_item.Get())) : nullptr;
}

bool CReplyDlg::OnInitDialog()
{
    SetWindowText(LoadString(kCaption));
    if (const COutlineItem* const top = GetDiscussionTop()) {
        m_trackLevel = top->GetTrackLevel();
        SetDlgItemText(IDC_COMPOSE_DISCUSSION, top->GetHeadline());
    }
    // Remembered apart from m_trackLevel, which may change later, because GetLevelToSend has to
    // know how the discussion stood at the start.
    m_alreadyMarked = m_trackLevel != TrackLevel::None;
    GetControl(IDC_COMPOSE_MARK).EnableWindow(!m_alreadyMarked);
    return CComposeDlg::OnInitDialog();
}

std::unique_ptr<CMessage> CReplyDlg::MakePosting()
{
    auto reply = std::make_unique<CMessage>();
    reply->SetText(GetTrimmedMessage());
    if (!reply->GetText().empty())
        return reply;
    // Null means that there is nothing to send; the user has been asked for a text instead.
    AskToFill(GetMessageEdit(), IDS_TEXT_MISSING);
    return nullptr;
}

TrackLevel CReplyDlg::GetLevelToSend() const
{
    // None here means that no new level goes along with the reply, as the discussion had one
    // before.
    return m_alreadyMarked ? TrackLevel::None : m_trackLevel;
}

void CReplyDlg::OnPostSent(CVosk& vosk)
{
    COutlineItem* const top = GetDiscussionTop();
    if (top && GetLevelToSend() != TrackLevel::None) {
        // Saved before the new level overwrites it, since OnPostFailed has no other source for it.
        m_replacedLevel = top->GetTrackLevel();
        top->SetTrackLevel(m_trackLevel);
    }

    // The list may wait, and the dialog be gone by then.
    const CPostingOpener opener = m_opener;
    // The item is held in a local as well, so from here on nothing reads a member of the dialog.
    if (const CNodeRef item = m_item.GetRef(); item && opener.IsPaneOf(vosk)) {
        opener.ShowIfCollapsed(*AsItem(item));
        opener.ResetRows();
    }
}

void CReplyDlg::OnPostFailed(CVosk& vosk)
{
    // Emptied as it is read, so a level is restored once at most. It is also empty when the reply
    // changed no level, and then the discussion is left as it is.
    const std::optional<TrackLevel> level = std::exchange(m_replacedLevel, std::nullopt);
    if (COutlineItem* const top = GetDiscussionTop(); top && level) {
        top->SetTrackLevel(*level);
        vosk.NotifyItemChanged(*top, ItemChange::RepaintErased);
    }
}
