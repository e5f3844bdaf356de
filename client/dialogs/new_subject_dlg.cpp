/*
 * Writes the posting that opens a discussion: a private one in the user's own post box, elsewhere
 * a subject or a bulletin. Open may first fetch a section's template and then creates a window
 * that owns itself. The base class gets the item from MakePosting and its place from
 * PrepareParent, and reports the outcome through OnPostSent and OnPostFailed. The post box's count
 * of discussions is raised when the request has left and lowered again if the posting fails. Post
 * box and container can both vanish while the window is open, so they are tested before use.
 */
#include "client/dialogs/new_subject_dlg.h"

#include "client/base/busy_cursor.h"
#include "client/base/message_text.h"
#include "client/dialogs/posting_messages.h"
#include "client/dialogs/posting_view.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/post_box.h"
#include "client/vosk/model/section.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/controls/edit.h"
#include "platform/core/string_table.h"
#include "toolkit/outline/outline_view.h"

namespace {

constexpr int kSubjectLabel = 121;
constexpr int kPrivateTabLabels = 141;
constexpr int kInFolderCaption = 144;
constexpr int kInDocumentCaption = 145;

const CStringTable kStrings{
    {kSubjectLabel, "&Subject:"},
    {kPrivateTabLabels, "Participants|%|Spelling|Options|"},
    {kInFolderCaption, "New Subject in Folder \"%s\""},
    {kInDocumentCaption, "New Subject in Document \"%s\""},
};

constexpr std::string_view kTemplatePrefix = "<template>";

bool IsOwnPostBox(const CVosk& vosk, const CItem& postBox)
{
    // Compares addresses, so it has to be given the cached post box itself and not a copy of it.
    return vosk.GetConnection().GetPersonalPostBox() == &postBox;
}

/// A section offers a text to start from as its first bulletin.
std::string FetchTemplateText(CVosk& vosk, const CItem& postBox)
{
    // The cast gives null both for an empty list and for a first item of another kind. The subject
    // is looked at before the fetch, so an ordinary bulletin costs no wait: "<template>Report" is
    // fetched, "Report" is not.
    auto* const bulletin = dynamic_cast<CBulletin*>(postBox.GetFirstChildItem());
    if (!bulletin || !bulletin->GetSubject().starts_with(kTemplatePrefix) || !vosk.FetchItem(*bulletin))
        return {};
    return bulletin->GetText();
}

/// A new discussion can be linked only at the end of a complete list.
void LoadDiscussions(CVosk& vosk, CItem& postBox)
{
    const CBusyCursor busy;
    const CModalWait wait(vosk);
    // The items themselves are not used; stepping through them is what loads the list. It ends
    // early when the Vosk closes.
    for (CNodeRef item = vosk.GetFirstChild(&postBox); item && !vosk.IsClosing();)
        item = vosk.GetNextSibling(item);
}

} // namespace

bool CNewSubjectDlg::Open(CPostingView& opener, CVosk& vosk, CItem& postBox, CItem* container, std::string initialText)
{
    // Fetching the template can wait, and the outline or the post box may be gone afterwards. Both
    // are therefore watched from before the fetch and tested after it.
    const WeakRef<COutlineView> outline = &opener.GetPostingOutline();
    const WeakRef<CItem> survivor = &postBox;
    // Settled before the text is filled in, as a fetched template would otherwise look like text
    // handed over by the user and count as unposted work.
    const bool isTemplate = initialText.empty() && !container;
    if (isTemplate)
        initialText = FetchTemplateText(vosk, postBox);
    if (!outline || !survivor || vosk.IsClosing())
        return false;
    return MakeSelfOwned<CNewSubjectDlg>(opener, vosk, postBox, container, std::move(initialText),
                                         isTemplate ? InitialText::Template : InitialText::Handed)
        ->CreateOver(opener);
}

// The base class is constructed before m_private, so the post box is compared once for the tab
// labels and again for the member.
CNewSubjectDlg::CNewSubjectDlg(CPostingView& opener, CVosk& vosk, CItem& postBox, CItem* container,
                               std::string initialText, InitialText kind)
    : CComposeDlg(opener, vosk, IsOwnPostBox(vosk, postBox) ? kPrivateTabLabels : IDD_COMPOSE, std::move(initialText),
                  kind),
      m_postBox(&postBox), m_container(container), m_private(IsOwnPostBox(vosk, postBox))
{
    m_trackLevel = m_private ? TrackLevel::None : TrackLevel::Normal;
}

bool CNewSubjectDlg::OnInitDialog()
{
    // Without a container the cast gives null and the window keeps its caption.
    if (const auto* const container = dynamic_cast<const COutlineItem*>(m_container.Get())) {
        const bool isFolder = container->GetType() == ItemType::Folder;
        SetWindowText(FormatString(isFolder ? kInFolderCaption : kInDocumentCaption, container->GetHeadline()));
    }
    // The base class's window has controls for replies too; here the fixed discussion title gives
    // way to the subject edit.
    GetControl(IDC_COMPOSE_DISCUSSION).ShowWindow(SW_HIDE);
    GetSubjectEdit()->ShowWindow(SW_SHOW);
    SetDlgItemText(IDC_COMPOSE_SUBJECT_LABEL, LoadString(kSubjectLabel));
    return CComposeDlg::OnInitDialog();
}

std::span<const ComposePage> CNewSubjectDlg::GetPageOrder() const
{
    // Static because the span that is returned points into it.
    static constexpr ComposePage kPrivateOrder[] = {ComposePage::Recipients, ComposePage::Attachments,
                                                    ComposePage::Spelling, ComposePage::Options};
    return m_private ? kPrivateOrder : CComposeDlg::GetPageOrder();
}

CSection* CNewSubjectDlg::GetSection() const
{
    // Null once the post box is gone, and also when its parent is not a section.
    return m_postBox ? dynamic_cast<CSection*>(m_postBox->GetParentItem()) : nullptr;
}

CEdit* CNewSubjectDlg::GetSubjectEdit() const
{
    return &GetControl<CEdit>(IDC_COMPOSE_SUBJECT);
}

std::optional<TrackLevel> CNewSubjectDlg::TakeTrackLevel()
{
    // Reads the controls first, so that the level handed back is the user's latest choice. The
    // second UpdateData then shows the cleared mark.
    UpdateData();
    const TrackLevel level = std::exchange(m_trackLevel, TrackLevel::None);
    GetControl(IDC_COMPOSE_MARK).EnableWindow(false);
    UpdateData(false);
    return level;
}

void CNewSubjectDlg::RestoreTrackLevel(TrackLevel level)
{
    // Set without reading the controls before, which would put the cleared mark in place of the
    // level.
    m_trackLevel = level;
    UpdateData(false);
    GetControl(IDC_COMPOSE_MARK).EnableWindow(true);
}

std::unique_ptr<CMessage> CNewSubjectDlg::MakePosting()
{
    // The message is tested before the subject, so with both empty the user is taken to the
    // message first.
    std::string text = GetTrimmedMessage();
    if (text.empty()) {
        // Enter after the subject only moves on to the message.
        AskToFill(GetMessageEdit(), GetSubjectEdit()->HasFocus() ? 0 : IDS_TEXT_MISSING);
        return nullptr;
    }
    std::string subject = GetSubjectEdit()->GetWindowText();
    TrimMessageText(subject);
    if (subject.empty()) {
        AskToFill(*GetSubjectEdit(), IDS_SUBJECT_MISSING);
        return nullptr;
    }

    // Privacy comes first: in the user's own post box the bulletin option is not even asked for.
    std::unique_ptr<CMessage> posting;
    if (m_private)
        posting = std::make_unique<CPrivateDiscussion>();
    else if (PostsAsBulletin())
        posting = std::make_unique<CBulletin>();
    else
        posting = std::make_unique<CSubject>();
    posting->SetSubject(std::move(subject));
    posting->SetText(std::move(text));
    posting->SetTrackLevel(m_trackLevel);
    return posting;
}

CNodeRef CNewSubjectDlg::PrepareParent()
{
    // Not into the post box instead of a folder that has gone.
    if (HasContainer())
        return m_container.GetRef();
    // The reference is taken before the list is loaded, which may wait.
    CNodeRef postBox = m_postBox.Get();
    // A complete list matters only where the opener's pane shows this Vosk; elsewhere the wait is
    // spared.
    if (postBox && m_opener.IsPaneOf(*GetVosk()))
        LoadDiscussions(*GetVosk(), *m_postBox);
    return postBox;
}

void CNewSubjectDlg::OnPostSent(CVosk& vosk)
{
    // Counted before the early return, so that the matching decrease in OnPostFailed holds for
    // every posting sent.
    CountDiscussion(1);
    if (!m_postBox || !m_opener.IsPaneOf(vosk))
        return;

    // The list may wait, and the dialog be gone by then.
    const CPostingOpener opener = m_opener;
    // Without a model there are no rows to reset, so the section is opened instead.
    if (!opener.HasModel())
        return opener.ShowSectionOf(*m_postBox);
    // A collapsed container would hide the new posting under it.
    if (const CNodeRef container = m_container.GetRef())
        opener.ShowIfCollapsed(*AsItem(container));
    opener.ResetRows();
}

void CNewSubjectDlg::OnPostFailed(CVosk&)
{
    CountDiscussion(-1);
}

void CNewSubjectDlg::CountDiscussion(int change)
{
    // A posting under a folder or document is not counted as one more discussion. HasContainer
    // stays true after the server has removed the container, so such a removal between sending and
    // failing does not lower a count that was not raised.
    if (auto* const postBox = dynamic_cast<CPostBox*>(m_postBox.Get()); postBox && !HasContainer())
        postBox->SetDiscussionCount(static_cast<uint16_t>(postBox->GetDiscussionCount() + change));
}

void CNewSubjectDlg::ReleaseItems()
{
    m_container.Release();
    m_postBox = nullptr;
}
