/*
 * Lets the user describe a search, checks it and sends it. The controls exchange their values with
 * m_request, m_since and m_sortIndex, while the chosen authors and sections are kept apart until
 * BuildRequest merges them into a copy. StartOrStop runs the checks in a fixed order and sends the
 * request, or stops the search that is running. The controls are not locked by the button itself
 * but when the frame reports that a search has begun, and they are freed when it reports the end.
 * The bar may be destroyed while a dialog or message box is open, so code after one must not rely
 * on it.
 */
#include "client/view/search_bar.h"

#include "client/base/command_ids.h"
#include "client/base/resources.h"
#include "client/base/search_expr.h"
#include "client/dialogs/select_user_dlg.h"
#include "client/view/search_frame.h"
#include "client/view/tile_wnd.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "net/flat.h"
#include "platform/core/clock.h"
#include "platform/core/string_table.h"
#include "platform/core/text.h"
#include "platform/core/version.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/help.h"
#include "toolkit/misc/date_parser.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/window_helpers.h"

using enum CSearchBar::ControlId;
using Command::kGoTo;

namespace {

/// The last second of that day. The second date of a range names the last day that counts, and all of it does.
int64_t GetEndOfDay(int64_t time)
{
    const LocalTime day = ToLocalTime(time);
    // For the 31st this passes day 32, so FromLocalTime has to carry the surplus into the next
    // month. Going by calendar days instead of adding 86400 seconds also holds on days when the
    // clock is changed.
    return FromLocalTime({.year = day.year, .month = day.month, .day = day.day + 1}) - 1;
}

constexpr int kMoreText = 18;
constexpr int kLessText = 19;
constexpr int kStartText = 25;
constexpr int kStopText = 26;
constexpr int kNothingToLookFor = 138;
constexpr int kSyntaxError = 139;

const CStringTable kStrings{
    {kMoreText, "&More >>"},
    {kLessText, "<< &Less"},
    {kStartText, "S&tart"},
    {kStopText, "S&top"},
    {kNothingToLookFor, "You must supply either a  keyword in 'Search for' or a date in 'Posted since.'"},
    {kSyntaxError, "Syntax error, please rephrase search for text."},
};

// Serves as an entry of the date list, as the initial value and as the word that CheckBreadth and
// ReadPeriod compare with, so all of them must share this one constant.
constexpr char kAnytime[] = "Anytime";
constexpr char kTooBroad[] = "Anytime is too broad. Please specify a search text or a specific date.";

constexpr UINT IDD_SEARCH_BAR = 1007;
constexpr UINT kBarId = 0xE800;
constexpr UINT kTextLabelId = 107;
constexpr UINT kSinceLabelId = 2140;
constexpr UINT kSortLabelId = 2145;
constexpr UINT kKindsGroupId = 2146;

// Must match the place of "Section" in the items of the sort list below, where "Date" is 0.
constexpr int kSortBySectionIndex = 1;
// In dialog units.
constexpr int kFullHeight = 104;
// Only the ratio to kFullHeight is used, so the two must be in the same unit.
constexpr int kCollapsedHeight = 16;

// clang-format off
const CDialogTemplate kSearchBar{IDD_SEARCH_BAR, PageAt{}, {384, kFullHeight}, {
    FieldLabel("Sea&rch for:", 4, 1, 50).Id(kTextLabelId), EditText(kTextId, 58, 1, 147),
    PushButton(kHelpId, "?", 205, 1, 12, kFieldHeight),
    DefPushButton(kStartId, "S&tart", 222, 1), PushButton(kGoTo, "Go to", 276, 1),
    PushButton(kMoreId, "&More >>", 330, 1),

    FieldLabel("&Posted Since:", 4, 25, 50).Id(kSinceLabelId),
    ComboBox(kSinceId, 58, 25, 100).Items({"Today", "Yesterday", "1 week ago", "1 month ago", "1 year ago", kAnytime}),
    FieldLabel("Sort &by:", 4, 44, 50).Id(kSortLabelId), DropList(kSortId, 58, 44, 100).Items({"Date", "Section"}),

    GroupBox("Item T&ypes", 166, 19, 214, 43).Id(kKindsGroupId),
    CheckBox(kMessagesId, "Messages", 173, 30, 52), CheckBox(kBulletinsId, "Bulletins", 231, 30, 46),
    CheckBox(kSectionsId, "Sections", 281, 30, 46), CheckBox(kUsersId, "Users", 331, 30, 42),
    CheckBox(kFilesId, "Files named", 173, 46, 56), EditText(kPatternId, 231, 44, 142),

    PushButton(kPostedById, "P&osted by:", 4, 67), ListBox(kAuthorListId, 58, 67, 100, 32),
    PushButton(kInSectionId, "In Se&ction:", 166, 67), PushButton(kCurrentSectionId, "C&urrent >>", 166, 85),
    ListBox(kSectionListId, 220, 67, 160, 32),
}};
// clang-format on

constexpr UINT kLowerIds[] = {kSinceId,     kSortId,      kFilesId,         kMessagesId,    kSectionsId,
                              kBulletinsId, kUsersId,     kPatternId,       kSectionListId, kAuthorListId,
                              kPostedById,  kInSectionId, kCurrentSectionId};
// The start and help buttons are in neither locked list: the first must stay usable to stop the
// search.
constexpr UINT kLockedFieldIds[] = {kTextId,     kSinceId,     kSortId,  kFilesId,  kMessagesId,
                                    kSectionsId, kBulletinsId, kUsersId, kPatternId};
constexpr UINT kLockedButtonIds[] = {kMoreId, kPostedById, kInSectionId, kGoTo, kCurrentSectionId};
constexpr UINT kSmallFontIds[] = {kTextLabelId, kSinceLabelId, kSortLabelId, kKindsGroupId, kStartId,
                                  kMoreId,      kGoTo,         kPostedById,  kInSectionId,  kCurrentSectionId};

// The profile is read once per run of the program, so a changed setting counts only after a
// restart.
uint32_t GetMaxSearchHits()
{
    static const uint32_t count = ReadMaxSearchHits();
    return count;
}

} // namespace

CSearchBar::CSearchBar(CSearchFrame& frame) : m_frame(frame), m_since(kAnytime)
{
    m_request.text = GetLastSearchText();
    m_request.maxHits = GetMaxSearchHits();

    AddCommand(kStartId, &CSearchBar::StartOrStop);
    AddCommand(kMoreId, &CSearchBar::ToggleMore);
    AddCommand(kPostedById, &CSearchBar::OnPostedBy);
    AddCommand(kInSectionId, &CSearchBar::OnInSection);
    AddCommand(kCurrentSectionId, &CSearchBar::OnCurrentSection);
    AddCommand(kHelpId, [] { WinHelp(HELP_CONTEXT, kHelpId); });
    AddNotification(kTextId, EN_KILLFOCUS, [this] { m_helpButton.Invalidate(); });
    // ShowSearching disables these buttons directly, but the command updates also set their state.
    // Without this handler an update could enable them again in the middle of a search.
    for (const UINT id : kLockedButtonIds)
        AddUpdate(id, [this](CCmdUI& ui) { ui.Enable(!m_isSearching); });
}

bool CSearchBar::Create()
{
    // The controls exist only after this call, so fonts, size and values have to follow it. The
    // last step fills the controls from the members, which puts the previous search text into the
    // field.
    if (!CDialogBar::Create(m_frame, IDD_SEARCH_BAR, CBRS_TOP, kBarId))
        return false;
    for (const UINT id : kSmallFontIds)
        GetDlgItem(id)->SetFont(CResources::Get().GetFont());
    SetInitialSize();
    return UpdateData(false);
}

void CSearchBar::DoDataExchange(CDataExchange& exchange)
{
    DDX_Control(exchange, kHelpId, m_helpButton);
    DDX_Control(exchange, kAuthorListId, m_authorList);
    DDX_Control(exchange, kSectionListId, m_sectionList);
    DDX_Text(exchange, kTextId, m_request.text);
    DDX_Text(exchange, kSinceId, m_since);
    DDX_Text(exchange, kPatternId, m_request.filePattern);
    DDX_CBIndex(exchange, kSortId, m_sortIndex);
    DDX_Check(exchange, kFilesId, m_request.files);
    DDX_Check(exchange, kMessagesId, m_request.messages);
    DDX_Check(exchange, kSectionsId, m_request.sections);
    DDX_Check(exchange, kUsersId, m_request.users);
    DDX_Check(exchange, kBulletinsId, m_request.bulletins);
}

/// Carries the sunken edge of the search text round the help button, so that the two look like one field.
void CSearchBar::DoPaint(CDC& dc)
{
    CDialogBar::DoPaint(dc);
    const CRect button = ScreenToClient(m_helpButton.GetWindowRect());
    const CPen previous = dc.SelectObject(CResources::Get().GetButtonShadowPen());
    // The left side gets no line, because the button begins at 205 dialog units, just where the
    // text field ends (58 + 147).
    dc.MoveTo(button.left, button.top - 1);
    dc.LineTo(button.right, button.top - 1);
    dc.SelectObject(CResources::Get().GetButtonHighlightPen());
    dc.LineTo(button.right, button.bottom);
    dc.LineTo(button.left, button.bottom);
    dc.SelectObject(previous);
}

void CSearchBar::OnSetFocus(HWND)
{
    // During a search the text field is disabled and cannot take the focus, so the stop button
    // gets it.
    if (CWnd* const control = GetDlgItem(m_isSearching ? kStartId : kTextId))
        control->SetFocus();
}

void CSearchBar::SetInitialSize()
{
    // The full height must be taken before the bar is first collapsed, since SetOpen computes both
    // heights from it.
    m_fullHeight = GetFixedHeight();
    SetOpen(false);
}

void CSearchBar::SetOpen(bool open)
{
    m_isOpen = open;
    // Scales the collapsed height from dialog units to the real height of the bar. With a full
    // height of 208 this gives 208 * 16 / 104 + 1 = 33.
    SetFixedHeight(open ? m_fullHeight : m_fullHeight * kCollapsedHeight / kFullHeight + 1);
    // The lower controls still exist while the bar is collapsed. Without this the Tab key would
    // move the focus to controls that are out of sight.
    for (const UINT id : kLowerIds)
        GetDlgItem(id)->ModifyStyle(WS_TABSTOP, open ? WS_TABSTOP : 0);
    SetDlgItemText(kMoreId, LoadString(open ? kLessText : kMoreText));
}

void CSearchBar::ToggleMore()
{
    SetOpen(!m_isOpen);
    if (m_isOpen) {
        // Reads the controls first, or writing the members back below would overwrite what the
        // user has typed. Every opening ticks all five kinds, whatever was ticked before.
        UpdateData();
        m_request.files = m_request.messages = m_request.sections = m_request.users = m_request.bulletins = true;
        UpdateData(false);
    }
    GetDlgItem(m_isOpen ? kSinceId : kTextId)->SetFocus();
    Invalidate();
    // The height of the bar has changed, so the frame has to share out its space again.
    m_frame.RecalcLayout();
}

void CSearchBar::ShowSearching(bool searching)
{
    // The state is recorded even when there are no controls to change, as OnSetFocus and the
    // update handlers depend on it.
    m_isSearching = searching;
    if (!GetDlgItem(kStartId))
        return;

    // The focus must not be stranded on a locked control.
    if (searching && IsChild(GetFocus()))
        GetDlgItem(kStartId)->SetFocus();
    SetDlgItemText(kStartId, LoadString(searching ? kStopText : kStartText));
    for (const UINT id : kLockedFieldIds)
        GetDlgItem(id)->EnableWindow(!searching);
    for (const UINT id : kLockedButtonIds)
        GetDlgItem(id)->EnableWindow(!searching);
    m_helpButton.Invalidate();
}

// The checks stop at the first failure, so the user sees one message at a time. UpdateData has to
// come first, since the checks look at members and not at controls, and ReadPeriod must have set
// the period before BuildRequest copies it. After a failed check the function returns without
// touching a member.
void CSearchBar::StartOrStop()
{
    if (m_frame.IsSearching())
        return m_frame.StopSearch();

    CVosk* const vosk = m_frame.GetVosk();
    if (!vosk || vosk->IsClosing() || !UpdateData() || !CheckBreadth() || !CheckSearchText() || !ReadPeriod())
        return;
    const CFlat request = BuildRequest();
    if (!CheckLength(request))
        return;
    // Stored only once the request has passed every check, and before it is sent: the result list
    // fetches this text when the first hit arrives, to set the search words of the context pane.
    SetLastSearchText(m_request.text);
    vosk->SendSearchRequest(request);
}

// Only a search for messages without a text needs a date. An empty date and "Anytime" get
// different messages, while any other entry passes here and is left for ReadPeriod to parse.
bool CSearchBar::CheckBreadth() const
{
    if (!m_request.text.empty() || !m_request.messages)
        return true;
    if (m_since.empty())
        ShowErrorBoxID(kNothingToLookFor);
    else if (EqualsNoCase(m_since, kAnytime))
        MessageBox(nullptr, kTooBroad, kProductName, MB_OK);
    else
        return true;
    return false;
}

bool CSearchBar::CheckSearchText() const
{
    if (m_request.text.empty())
        return true;
    const SearchStatus status = CSearchExpr(m_request.text).GetError();
    if (status == SearchStatus::Parsed)
        return true;
    // Some errors may have no text of their own; the general syntax message stands in for them.
    const std::string reason = CSearchExpr::GetErrorText(status);
    ShowErrorBox(reason.empty() ? LoadString(kSyntaxError) : reason);
    return false;
}

/// A request too long to be sent would only end the search at once, so it is refused before the last results go.
bool CSearchBar::CheckLength(const CFlat& request) const
{
    if (request.GetLength() <= CClientConnection::kMaxRequestPayload)
        return true;
    ShowErrorBoxID(IDS_SEARCH_FAILED);
    return false;
}

bool CSearchBar::ReadPeriod()
{
    // Drops the period of the previous search, which would otherwise still apply when the field is
    // now empty or says "Anytime".
    m_request.period.reset();
    if (m_since.empty() || EqualsNoCase(m_since, kAnytime))
        return true;

    const CDateParser from(m_since);
    if (from.HasError())
        return RefuseDate(from.GetMessage());
    CDateParser to;
    // A range start of zero or more is the offset in m_since at which the second date begins; a
    // negative one means that there is a single date.
    const bool isRange = from.GetRangeStart() >= 0;
    if (isRange && to.Parse(std::string_view(m_since).substr(from.GetRangeStart())).HasError())
        return RefuseDate(to.GetMessage());
    // Only the end of a range is moved to the last second of its day. For a single date the end
    // comes from a parser that was given no text.
    m_request.period = {from.GetTime(), isRange ? GetEndOfDay(to.GetTime()) : to.GetTime()};
    return true;
}

// The date field is out of sight while the bar is collapsed, so the bar is opened before the
// message appears.
bool CSearchBar::RefuseDate(const std::string& reason)
{
    if (!m_isOpen)
        ToggleMore();
    // The handle is taken before the message box because the bar may be gone when it closes. From
    // then on only this handle is used, and no member.
    const HWND field = GetDlgItem(kSinceId)->GetSafeHwnd();
    MessageBox(this, reason, kProductName, MB_OK);
    if (CWnd* const survivor = FromHandle(field))
        survivor->SetFocus();
    return false;
}

CFlat CSearchBar::BuildRequest()
{
    // Works on a copy because the ids are appended. In m_request they would pile up, and a second
    // search with one author would send that author twice.
    SearchRequest request = m_request;
    request.sortBySection = m_sortIndex == kSortBySectionIndex;
    // The request has separate lists for groups and for single authors, though the user picks both
    // in one dialog.
    for (const auto& author : m_authors)
        (author->GetType() == ItemType::Group ? request.groupIds : request.authorIds).push_back(author->GetId());
    for (const ChosenSection& section : m_sections)
        request.sectionIds.push_back(section.id);
    return request.Flatten();
}

void CSearchBar::OnPostedBy()
{
    const WeakRef<CSearchBar> self = this;
    if (!m_frame.GetVosk())
        return;
    // The dialog is given a local list, which stays valid even if the bar is destroyed while it is
    // open. m_authors is replaced only after the check that the bar still exists.
    RecipientList chosen = m_authors;
    CSelectUserDlg(this, *m_frame.GetVosk(), chosen).DoModal();
    if (!self)
        return;

    m_authors = std::move(chosen);
    m_authorList.ResetContent();
    for (const auto& author : m_authors) {
        // Entries that are not users, such as groups, have no personal name to turn round and are
        // listed by title.
        const auto* const user = dynamic_cast<const CUser*>(author.get());
        m_authorList.AddString(user ? user->GetName().Format(NameStyle::LastCommaFirst) : author->GetTitle());
    }
}

void CSearchBar::OnInSection()
{
    const WeakRef<CSearchBar> self = this;
    if (!m_frame.GetVosk())
        return;
    // As in OnPostedBy, the choice is held in a local until it is certain that the bar is still
    // there.
    ChosenSections chosen = CSelectSectionDlg(this, *m_frame.GetVosk(), m_sections).Choose();
    if (!self)
        return;
    m_sections = std::move(chosen);
    ListSections();
}

void CSearchBar::OnCurrentSection()
{
    const CTileWnd* const tiles = m_frame.GetVosk() ? CTileWnd::Of(*m_frame.GetVosk()) : nullptr;
    if (tiles && tiles->GetCurrentSection() && AddSection(m_sections, *tiles->GetCurrentSection()))
        ListSections();
}

void CSearchBar::ListSections()
{
    m_sectionList.ResetContent();
    for (const ChosenSection& section : m_sections)
        m_sectionList.AddString(section.name);
}
