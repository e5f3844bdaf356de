/*
 * Runs the window in which a message is written, from its first text to the server's answer. OnOK
 * gathers the posting and Post sends it; the window then hides, and a timer calls FollowPost until
 * m_status shows success or refusal. m_state goes from Editing through Preparing to Sent, back to
 * Editing when a posting fails, and to Disconnected when the session closes under a draft worth
 * keeping. Waits and message boxes can let the window be closed meanwhile, so a weak reference is
 * checked after them before members are used.
 */
#include "client/dialogs/compose_dlg.h"

#include "client/base/message_text.h"
#include "client/base/resources.h"
#include "client/dialogs/compose_layout.h"
#include "client/dialogs/posting_messages.h"
#include "client/dialogs/posting_view.h"
#include "client/dialogs/recipients_page.h"
#include "client/vosk/model/drafts.h"
#include "client/vosk/model/fetch_item_job.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/add_request.h"
#include "platform/core/clock.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/clipboard.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/window_helpers.h"
#include "toolkit/outline/outline_view.h"

#include <algorithm>

namespace {

constexpr int kOfferClipboard = 1079;
constexpr int kAttachments = 1110;

const CStringTable kStrings{
    {IDD_COMPOSE, "%|Spelling|FYI|Options|"},
    {IDS_SUBJECT_MISSING, "Please enter a subject for the message."},
    {IDS_TEXT_MISSING, "Posting must contain a text message."},
    {kOfferClipboard, "Connection to server has been lost, and the compose window will be closed.  Would you like your "
                      "message text copied to the clipboard?"},
    {IDS_ATTACHMENT, "Attachment"},
    {kAttachments, "Attachments"},
};

// clang-format off
const CDialogTemplate kComposeDialog{IDD_COMPOSE, "New Subject", {360, 264}, {
    FieldLabel("Subject:", 7, 7, 34).Id(IDC_COMPOSE_SUBJECT_LABEL),
    EditText(IDC_COMPOSE_SUBJECT, 43, 7, 253).With(ES_NOHIDESEL).Hidden().Overlaid(),
    ValueText(IDC_COMPOSE_DISCUSSION, 43, 9, 253),
    LText("&Message:", 7, 26, 60),
    MultiLineEdit(IDC_COMPOSE_MESSAGE, 7, 37, 289, 116).With(ES_NOHIDESEL),
    CheckBox(IDC_COMPOSE_MARK, "Mar&k discussion", 226, 25, 70),
    DefPushButton(IDOK, "&Post", 303, 7), CancelButton(303, 24), HelpButton(303, 41),
}};
// clang-format on

constexpr uint16_t IDI_COMPOSE = 1053;
constexpr char kComposeClass[] = "ComposeDialog";

constexpr int kMaxMessageLength = 30000;
constexpr UINT kFollowPostTimer = 1;
constexpr int64_t kFollowPostMs = 50;

// With no files the label is padded and has no number; one file gives "1 Attachment" and three
// give "3 Attachments".
std::string GetAttachmentsLabel(size_t count)
{
    if (count == 0)
        return "  " + LoadString(kAttachments) + "  ";
    return Format("%d ", count) + LoadString(count == 1 ? IDS_ATTACHMENT : kAttachments);
}

} // namespace

// Text of the Template kind is remembered as untouched and does not count as the user's work;
// other initial text does, even before a key is pressed. m_untouchedText is made from the member
// because the parameter has already been moved from.
CComposeDlg::CComposeDlg(CPostingView& opener, CVosk& vosk, int labelsId, std::string initialText, InitialText kind)
    : CVoskListener(vosk), m_opener(opener), m_tabLabels(LoadRequiredString(labelsId)),
      m_initialText(std::move(initialText)), m_untouchedText(kind == InitialText::Template ? m_initialText : "")
{
    // Trimmed as GetTrimmedMessage trims, so that HoldsWork compares like with like.
    TrimMessageText(m_untouchedText);
    for (const UINT edit : {IDC_COMPOSE_SUBJECT, IDC_COMPOSE_MESSAGE})
        AddNotification(edit, EN_CHANGE, [this] { m_spellingPage.OnTextChanged(); });
}

CComposeDlg::~CComposeDlg() = default;

bool CComposeDlg::CreateOver(CPostingView& opener)
{
    // Not owned by the opener's own frame, which closes with a lost link before the draft has been saved.
    return Create(IDD_COMPOSE, opener.GetPostingOutline().GetTopLevelWindow(), false);
}

bool CComposeDlg::PreCreateWindow(CREATESTRUCT& create)
{
    // The dialog's own class is copied once and given the icon; later windows find it registered.
    // The copy needs the original className, so that is replaced last.
    if (!GetClassInfo(kComposeClass)) {
        WNDCLASS withIcon = *GetClassInfo(create.className);
        withIcon.name = kComposeClass;
        withIcon.icon = IDI_COMPOSE;
        RegisterClass(withIcon);
    }
    create.className = kComposeClass;
    return CPolyTab::PreCreateWindow(create);
}

bool CComposeDlg::OnInitDialog()
{
    CPolyTab::OnInitDialog();
    CEdit& message = GetMessageEdit();
    message.LimitText(kMaxMessageLength);
    message.SetFont(CResources::Get().GetFont());
    message.SetWindowText(m_initialText);

    CEdit* const subject = GetSubjectEdit();
    (subject ? *subject : message).SetFocus();
    // False says that the focus has been set here and must not be moved to the default control.
    return false;
}

void CComposeDlg::DoDataExchange(CDataExchange& exchange)
{
    bool marked = m_trackLevel != TrackLevel::None;
    DDX_Check(exchange, IDC_COMPOSE_MARK, marked);
    if (exchange.IsSaving())
        m_trackLevel = marked ? TrackLevel::Normal : TrackLevel::None;
}

CEdit& CComposeDlg::GetMessageEdit() const
{
    return GetControl<CEdit>(IDC_COMPOSE_MESSAGE);
}

std::string CComposeDlg::GetTrimmedMessage() const
{
    std::string text = GetMessageEdit().GetWindowText();
    TrimMessageText(text);
    return text;
}

// A plain Tab in the message types a tab character; with Ctrl or Shift, or in another control, it
// goes to the base class. Outside Editing the key is still swallowed but inserts nothing, since
// ReplaceSel can change even a read-only edit.
bool CComposeDlg::OnTabKey(CWnd& control)
{
    if (control.GetDlgCtrlID() != IDC_COMPOSE_MESSAGE || IsKeyDown(VK_CONTROL) || IsKeyDown(VK_SHIFT))
        return CPolyTab::OnTabKey(control);
    if (m_state == State::Editing)
        GetMessageEdit().ReplaceSel("\t");
    return true;
}

// A page's index is its place in this list, so the tab labels must name the pages in the same
// order.
std::span<const ComposePage> CComposeDlg::GetPageOrder() const
{
    static constexpr ComposePage kOrder[] = {ComposePage::Attachments, ComposePage::Spelling, ComposePage::Recipients,
                                             ComposePage::Options, ComposePage::OriginalMessage};
    return kOrder;
}

CPolyChild* CComposeDlg::MakePage(int index)
{
    if (!GetVosk() || !VT_ASSERT(index < std::ssize(GetPageOrder())))
        return nullptr;

    switch (GetPageOrder()[index]) {
    case ComposePage::Attachments:
        return m_attachmentsPage.CreatePage(IDD_ATTACHMENTS_PAGE, *this);
    case ComposePage::Spelling:
        return m_spellingPage.CreatePage(IDD_SPELLING_PAGE, *this);
    case ComposePage::Recipients:
        if (m_recipientsPage)
            return nullptr; // It is still being made, in a wait further up the stack.
        // Stored before CreatePage, so that a second request for the page during that call is
        // turned away above.
        m_recipientsPage = IsPrivate() ? std::make_unique<CParticipantsPage>(*GetVosk())
                                       : std::make_unique<CRecipientsPage>(*GetVosk());
        return m_recipientsPage->CreatePage(IDD_RECIPIENTS_PAGE, *this);
    case ComposePage::Options:
        return m_optionsPage.CreatePage(IDD_POST_OPTIONS_PAGE, *this);
    case ComposePage::OriginalMessage:
        return m_originalPage.CreatePage(IDD_ORIGINAL_MESSAGE_PAGE, *this);
    }
    return nullptr;
}

std::string CComposeDlg::GetTabLabels() const
{
    VT_ASSERT(m_tabLabels.find('%') != std::string::npos);
    return ReplaceAll(m_tabLabels, "%", GetAttachmentsLabel(m_attachmentsPage.GetFileCount()));
}

void CComposeDlg::UpdateAttachmentsTab()
{
    const std::span<const ComposePage> order = GetPageOrder();
    InvalidateTab(static_cast<int>(std::ranges::find(order, ComposePage::Attachments) - order.begin()));
    UpdateWindow();
}

// An id of 0 skips the box and only moves the focus. The edit is touched only if the window has
// outlived the box.
void CComposeDlg::AskToFill(CEdit& edit, int messageId)
{
    const WeakRef<CComposeDlg> self = this;
    if (messageId != 0)
        ShowErrorBoxID(messageId, IDS_PRODUCT_NAME, this);
    if (self && m_hWnd)
        FocusControl(edit);
}

void CComposeDlg::OnOK()
{
    if (m_state != State::Editing)
        return;
    if (m_recipientsPage && (m_recipientsPage->IsLoading() || m_recipientsPage->CommitTypedName()))
        return;

    UpdateData();
    std::unique_ptr<CMessage> posting = MakePosting();
    if (!posting)
        return;
    // Tested before AttachToItem, so too many files are turned down without opening one.
    if (m_attachmentsPage.GetFileCount() > kMaxAttachments)
        return ReportNotPosted();
    if (m_attachmentsPage.AttachToItem(*posting))
        Post(std::move(posting));
}

void CComposeDlg::Post(std::unique_ptr<CMessage> posting)
{
    // Options and recipients are gathered before PrepareParent, as the window may be gone when
    // that returns.
    AddOptions options = TrackLevelToAddOptions(GetLevelToSend());
    options.Set(AddOption::Anonymous, m_optionsPage.IsAnonymous());
    RecipientList recipients = m_recipientsPage ? m_recipientsPage->GetRecipients() : RecipientList();

    const WeakRef<CComposeDlg> self = this;
    const auto isStillOpen = [&] { return self && m_hWnd && GetVosk(); };
    SetState(State::Preparing);
    CNodeRef parent = PrepareParent();
    if (!isStillOpen())
        return;
    // The user can still copy the text out of the window, or post it elsewhere.
    if (!parent)
        return ReportNotPosted(IsParentRemoved() ? IDS_ITEM_NOT_FOUND : IDS_ITEM_NOT_ADDED);

    // Cleared so that the outcome of an earlier try is not taken for this one.
    m_status = {};
    GetVosk()->AddItem(AsItem(parent), std::move(posting), options, std::move(recipients), WaitMode::NoWait,
                       AddMode::Ordinary, m_status);
    parent.Release();
    if (!isStillOpen())
        return;
    // A request that cannot be sent, such as one that is too long, ends its job at once and in silence.
    if (!m_status.IsPending() && !IsAccepted())
        return ReportNotPosted();

    SetState(State::Sent);
    m_sentTick = GetTickCount();
    // From here the timer looks at m_status every 50 ms. The window is hidden rather than closed,
    // so the draft can come back if the posting fails.
    SetTimer(kFollowPostTimer, kFollowPostMs);
    ShowWindow(SW_HIDE);
    OnPostSent(*GetVosk());
}

/// What is typed while a posting is on its way would go with the window, so nothing can be.
void CComposeDlg::SetState(State state)
{
    m_state = state;
    const bool isEditing = state == State::Editing;
    GetMessageEdit().SetReadOnly(!isEditing);
    if (CEdit* const subject = GetSubjectEdit())
        subject->SetReadOnly(!isEditing);
    // Focus leaves the button before it is disabled, or the keyboard would have no live control.
    if (!isEditing && GetControl(IDOK).HasFocus())
        GetMessageEdit().SetFocus();
    GetControl(IDOK).EnableWindow(isEditing);
}

bool CComposeDlg::IsAccepted() const
{
    // Zero means success. FollowPost asks this before IsPending, so it counts on a pending status
    // not reading as 0.
    return m_status.Get() == 0;
}

void CComposeDlg::ReportNotPosted(int messageId)
{
    // The state is reset first, since the dialog may be gone when the box closes.
    SetState(State::Editing);
    ShowErrorBoxID(messageId, IDS_PRODUCT_NAME, this);
}

void CComposeDlg::OnTimer(UINT id)
{
    if (id == kFollowPostTimer)
        FollowPost();
    else
        CPolyTab::OnTimer(id);
}

// A pending posting is left alone until GetTimeoutMs has passed since m_sentTick. Then the window
// returns, still read-only, while the timer runs on, so a late answer is still acted on. A refusal
// gives the draft back for editing.
void CComposeDlg::FollowPost()
{
    if (IsAccepted())
        return EndParent();
    if (m_status.IsPending() && GetTickCount() - m_sentTick < GetTimeoutMs())
        return;

    // The window would cover the box that tells the reason.
    const CWnd* const owner = GetParent();
    // A disabled owner means that a modal box is up, so the next tick tries again.
    if (!IsWindowVisible() && owner && !owner->IsWindowEnabled())
        return;

    ComeBack();
    if (!m_status.IsPending()) {
        // Stopped first, so that a box opened in OnPostFailed cannot bring another tick here. The
        // session still exists, as OnVoskClosing stops this timer.
        KillTimer(kFollowPostTimer);
        SetState(State::Editing);
        OnPostFailed(*GetVosk());
    }
}

void CComposeDlg::ComeBack()
{
    // After a timeout FollowPost comes here on each tick, and a window already shown must not have
    // its focus moved every time.
    if (IsWindowVisible())
        return;
    ShowWindow(SW_SHOW);
    FocusControl(GetMessageEdit());
}

void CComposeDlg::OnCancel()
{
    if (m_recipientsPage && m_recipientsPage->IsLoading()) {
        m_recipientsPage->StopLoading();
        // The loading is still on the stack, so the cancel is posted to come round again instead
        // of closing the window under it.
        PostMessage(WM_COMMAND, IDCANCEL);
        return;
    }
    if (HoldsUnpostedWork() && !ConfirmDiscard())
        return;
    EndParent();
}

// Outside Editing this is false, so OnCancel then closes without a question.
bool CComposeDlg::HoldsUnpostedWork() const
{
    return m_state == State::Editing && HoldsWork();
}

bool CComposeDlg::HoldsWorkOnItsWay() const
{
    // A refusal has already come when the window has still to show it, and the draft is then the user's again.
    return (m_state == State::Preparing || m_state == State::Sent) && !IsAccepted();
}

// Files, added people and a subject count as well as text. A dialog without a subject field is
// judged on the first three alone.
bool CComposeDlg::HoldsWork() const
{
    if (GetTrimmedMessage() != m_untouchedText || m_attachmentsPage.GetFileCount() > 0)
        return true;
    if (m_recipientsPage && m_recipientsPage->HasAddedPeople())
        return true;
    const CEdit* const subjectEdit = GetSubjectEdit();
    if (!subjectEdit)
        return false;
    std::string subject = subjectEdit->GetWindowText();
    TrimMessageText(subject);
    return !subject.empty();
}

bool CComposeDlg::ConfirmDiscard()
{
    // Escape and the close box come here too, so a slip of the hand must not cost the text.
    const WeakRef<CComposeDlg> self = this;
    const bool discard = AskToDiscardDrafts(this);
    // A window that went while the question was up gives false, so that OnCancel does not end it
    // again.
    return self && m_hWnd && discard;
}

void CComposeDlg::OnVoskClosing(CloseReason reason)
{
    KillTimer(kFollowPostTimer);
    ReleaseItems();
    // Whoever closes a session knows what is on the screen, but takes what has been posted to be safe.
    const bool isUnwanted = reason == CloseReason::ByUser && m_state == State::Editing;
    // A posting sent but not yet accepted is kept even when the user closes the session. A draft
    // still being edited is kept only when the session closes for another reason.
    if (isUnwanted || IsAccepted())
        return EndParent();

    SetState(State::Disconnected);
    PostDraftDisconnected(*this);
}

void CComposeDlg::SaveTextOnDisconnect()
{
    const WeakRef<CComposeDlg> self = this;
    // The text is copied out before the question, so it can still reach the clipboard if the
    // window goes while the box is up. With no text there is nothing to offer, and the window just
    // closes.
    if (const std::string text = GetTrimmedMessage(); !text.empty()) {
        ComeBack();
        if (MessageBox(this, LoadString(kOfferClipboard), LoadString(IDS_PRODUCT_NAME), MB_YESNO | MB_ICONQUESTION) ==
            IDYES)
            SetClipboardText(text);
    }
    if (self)
        EndParent();
}
