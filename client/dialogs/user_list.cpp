/*
 * Answers the queries of a virtual list box from users that are loaded slot by slot, so that the
 * directory need not be fetched whole. Route sees the dialog's messages first and passes the
 * queries to Answer and OnGetRange; these search the slots, and LoadSlot requests a missing one,
 * whose users CLoadJob stores. A wait for a job pumps messages, so the filter can change or the
 * list be destroyed meanwhile: changes are noted and repeated after the load, and methods that may
 * wait hold a weak reference to test before they touch members again.
 */
#include "client/dialogs/user_list.h"

#include "client/base/busy_cursor.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/item_records.h"
#include "client/vosk/protocol/protocol_trace.h"
#include "net/flat.h"
#include "platform/window/message_loop.h"
#include "platform/window/owner_draw.h"
#include "toolkit/misc/bmp_list_box.h"
#include "toolkit/utilw/virtual_list_box.h"

#include <algorithm>

namespace {

constexpr uint16_t IDB_GROUP_ROW = 1020;

constexpr int kMaxFilterLength = 40;
/// Asked for beyond the rows that are wanted, so that the next few lines need no request.
constexpr int kSpareRows = 5;
// The count travels in one byte, so a larger one would wrap: 300 would arrive as 44.
constexpr int kMaxRequestCount = 255;
/// In place of a prefix, asks for the groups.
constexpr char kGroupsPrefix[] = "~A";
constexpr int kPercent = 100;
/// As an index: behind a slot's last row.
constexpr int kSlotEnd = 1 << 20;

// The list box names a row by its position, which has the slot in its low bits and the index above them.
constexpr int kPositionsPerIndex = 1024;

// Position 5157 is 5 * 1024 + 37, thus slot 37 and, through IndexAt, index 5. Slots must stay
// below kPositionsPerIndex, or they would spill into the index.
int SlotAt(int32_t position)
{
    return position % kPositionsPerIndex;
}

int IndexAt(int32_t position)
{
    return position / kPositionsPerIndex;
}

/// Draws the rows of a control that the dialog does not subclass.
class CRowPainter : public CBmpListItems {
public:
    CRowPainter(uint16_t bitmapId, std::function<std::string(int)> getText)
        : CBmpListItems(bitmapId), m_getText(std::move(getText))
    {
    }

private:
    // The heights are given through MeasureItem, and nothing scrolls sideways.
    void SetRowHeight(int) override {}
    void SetRowExtent(int) override {}
    std::string GetRowText(int index) const override { return m_getText(index); }

    std::function<std::string(int)> m_getText;
};

// Writes the request but does not send it. The caller first adds a job under the returned id, so
// that the reply finds its receiver. The order of the fields is part of the protocol.
JobId StartDirectoryRequest(CClientConnection& connection, CFlat& request, std::string_view prefix, int count,
                            SlotDirection direction, ItemId group)
{
    const JobId id = connection.StartRequest(RequestType::ListUsers, request);
    request.WriteString(prefix).WriteU8(static_cast<uint8_t>(std::min(count, kMaxRequestCount)));
    request.WriteU8(static_cast<uint8_t>(direction)).WriteU32(group);
    return id;
}

} // namespace

DialogControl UserListControl(int x, int y, int width, int height)
{
    // The window class has to be registered before a dialog creates the control, so building the
    // template sees to it.
    RegisterVListClass();
    return CustomControl(kVListClass, IDC_USER_LIST, x, y, width, height)
        .With(WS_BORDER | WS_VSCROLL | WS_TABSTOP | VLS_DATAMODE | VLS_3D | LBS_DISABLENOSCROLL | LBS_NOINTEGRALHEIGHT |
              LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | LBS_NOTIFY);
}

DialogControl UserGroupsControl(int x, int y, int width)
{
    // Owner drawing makes the combo box send its measure and draw messages to the dialog, where
    // Route hands them to m_groupPainter.
    return DropList(IDC_USER_GROUPS, x, y, width).With(CBS_OWNERDRAWFIXED);
}

// What a search came to. Since the status starts as Failed, returning {} reports a load that did
// not succeed; slot and index count only with Delivered.
struct CUserList::Found {
    VListStatus status = VListStatus::Failed;
    int slot = 0;
    int index = 0;
};

/// Collects the users from one slot on. The list gets them only with the last, so that it never holds half a slot.
class CUserList::CLoadJob : public CClientJob {
public:
    CLoadJob(CClientConnection& connection, JobId id, CUserList& list, int slot, SlotDirection direction,
             int rowsWanted)
        : CClientJob(connection, id, RequestType::ListUsers), m_list(&list), m_slot(slot), m_direction(direction),
          m_rowsWanted(rowsWanted)
    {
    }

    ~CLoadJob() override
    {
        // The destructor runs however the job ended, so changes noted during the load are repeated
        // after a failure or a cancel too.
        if (m_list)
            m_list->RepeatPendingChanges();
    }

    void OnReply(CFlat& reply) override
    {
        const auto flags = RecordFlags::FromBits(reply.ReadU16());
        // The type byte is read only if the flags do not already end the list, so the order of the
        // two tests matters for the reading position.
        const bool isUser =
            !flags.Has(RecordFlag::NoMoreSiblings) && static_cast<ItemType>(reply.ReadU8()) == ItemType::User;
        if (isUser)
            Unflatten(*m_users.emplace_back(std::make_shared<CUser>()), reply, flags, nullptr);
        // A damaged record, or a list that is gone, discards what was collected so far, and the
        // slot stays as it was.
        if (reply.HasFailed() || !m_list)
            return Delete();
        if (isUser && flags.Has(RecordFlag::MoreFollow))
            return;

        TraceProtocol("UserList: %d users from slot %2x\n", m_users.size(), m_slot);
        // The last argument is true when fewer users came than were wanted. With 10 rows wanted 15
        // are requested: 8 users give true, 12 give false, unless the closing record was no user.
        m_list->m_slots.Store(m_slot, m_direction, m_users, !isUser || std::ssize(m_users) < m_rowsWanted);
        // With nobody waiting, the query that began this load has already been answered as failed,
        // so the list box must be moved to ask again.
        if (m_list->m_waitNesting == 0)
            ScrollInWantedRows();
        Delete();
    }

private:
    void ScrollInWantedRows() const
    {
        const CWnd& listBox = m_list->m_dialog->GetControl(IDC_USER_LIST);
        // One line for each wanted row, in the direction of the load. The messages are posted, so
        // the queries they cause come after this job has finished.
        for (int row = 0; row < m_rowsWanted; ++row)
            listBox.PostMessage(WM_VSCROLL, m_direction == SlotDirection::Forward ? SB_LINEDOWN : SB_LINEUP);
    }

    WeakRef<CUserList> m_list;
    int m_slot;
    SlotDirection m_direction;
    int m_rowsWanted;
    std::vector<UserRef> m_users;
    CBusyCursor m_busy;
};

CUserList::CUserList() = default;

CUserList::~CUserList()
{
    Detach();
}

void CUserList::Attach(CDialog& dialog, CVosk& vosk, bool withGroups)
{
    m_dialog = &dialog;
    m_vosk = &vosk;
    m_groupsPending = withGroups;
    // The painters hold the dialog by reference and look up the control at each call, so Attach
    // can run in the dialog's constructor, before the controls exist.
    m_rowPainter = std::make_unique<CRowPainter>(IDB_USER_ROW, [&dialog](int line) {
        return GetControl<CListBox>(dialog.GetControl(IDC_USER_LIST), kVListInnerId).GetText(line);
    });
    m_groupPainter = std::make_unique<CRowPainter>(
        IDB_GROUP_ROW, [&dialog](int index) { return dialog.GetControl<CComboBox>(IDC_USER_GROUPS).GetLBText(index); });
}

void CUserList::Detach()
{
    // The flags go first, or the end of the job would post a change to a dialog that is being
    // destroyed. m_vosk is cleared after StopLoading, which needs it to cancel.
    m_nameChangePending = m_resetPending = false;
    StopLoading();
    m_vosk = nullptr;
    m_groups.clear();
}

void CUserList::StopLoading()
{
    // Set even without a job: it ends a running wait, and LoadSlot starts nothing more until
    // ResetRows clears it.
    m_stopRequested = true;
    if (m_job && GetOpenVosk())
        m_job->Cancel();
}

// A value means that the message is dealt with and is the window procedure's result; nullopt lets
// the dialog handle it as well.
std::optional<LRESULT> CUserList::Route(UINT message, WPARAM wParam, LPARAM lParam)
{
    const CBmpListItems* const painter = wParam == IDC_USER_LIST     ? m_rowPainter.get()
                                         : wParam == IDC_USER_GROUPS ? m_groupPainter.get()
                                                                     : nullptr;
    switch (message) {
    case WM_INITDIALOG:
        BindControls();
        return std::nullopt;
    case WM_DESTROY:
        Detach();
        return std::nullopt;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        if (!painter)
            return std::nullopt;
        if (message == WM_MEASUREITEM)
            painter->MeasureItem(*FromParam<MEASUREITEMSTRUCT>(lParam));
        else if (const auto& item = *FromParam<DRAWITEMSTRUCT>(lParam); item.itemID >= 0)
            painter->DrawItem(item);
        return 1;
    case WM_COMMAND:
        return RouteCommand(static_cast<UINT>(wParam), HighPart(lParam));
    case VLQ_GETDATA:
        MessageBeep();
        return 0;
    case VLQ_FIRST:
    case VLQ_PREV:
    case VLQ_NEXT:
    case VLQ_LAST:
    case VLQ_FINDNEAREST:
    case VLQ_FINDPERCENT:
    case VLQ_GETTEXT:
        // The 1 merely says that the query was taken; its outcome is in the request's status.
        Answer(message, *FromParam<VListRequest>(lParam));
        return 1;
    case VLQ_RANGE:
        OnGetRange(*FromParam<VListRequest>(lParam));
        return 1;
    default:
        return std::nullopt;
    }
}

UserRef CUserList::GetSelected() const
{
    const auto position = static_cast<int32_t>(SendToList(VL_GETCURSEL));
    return m_slots.GetUser(SlotAt(position), IndexAt(position));
}

std::shared_ptr<CGroup> CUserList::GetSelectedGroup() const
{
    const int index = m_dialog->GetControl<CComboBox>(IDC_USER_GROUPS).GetCurSel();
    // The combo box is filled in the order of m_groups, so one index serves both. Without a
    // selection, or before the groups are loaded, the result is null.
    return index >= 0 && index < std::ssize(m_groups) ? m_groups[index] : nullptr;
}

bool CUserList::SelectFirst()
{
    const WeakRef<CUserList> self = this;
    // Setting the selection can make the list box query rows and wait for a load, so self is
    // tested before GetSelected reads members.
    return SendToList(VL_SETCURSEL, VLQ_FIRST) != kVListError && self && GetSelected();
}

bool CUserList::Select(const CUser& user)
{
    const WeakRef<CUserList> self = this;
    const int slot = CUserSlots::SlotOf(user);
    // Users outside the filter's slots are refused without a request. Otherwise the slot is loaded
    // first, and self comes last because the wait may have ended the list.
    if (slot >= m_firstSlot && slot <= m_lastSlot && LoadSlot(slot, SlotDirection::Forward, 1, true) && self) {
        const std::vector<UserRef>& users = m_slots.GetUsers(slot);
        const auto row = std::ranges::find(users, user.GetId(), &CItem::GetId);
        if (row != users.end() && MatchesNameFilter(**row, m_filter)) {
            const auto position = static_cast<int32_t>(slot + (row - users.begin()) * kPositionsPerIndex);
            return SendToList(VL_SETCURSEL, VLQ_FINDNEAREST, position) != kVListError && self;
        }
    }
    if (self)
        SendToList(VL_SETCURSEL, 0, kVListError);
    return false;
}

void CUserList::ResetSlotOf(const CUser& user)
{
    // The slot is forgotten before the reset, so that the queries which follow load it anew.
    m_slots.Forget(CUserSlots::SlotOf(user));
    ResetRows();
}

CVosk* CUserList::GetOpenVosk() const
{
    return m_vosk && !m_vosk->IsClosing() ? m_vosk.Get() : nullptr;
}

LRESULT CUserList::SendToList(UINT message, WPARAM wParam, LPARAM lParam) const
{
    const CWnd* const listBox = m_dialog->GetDlgItem(IDC_USER_LIST);
    // Without the control the answer is the same error the list box gives, so callers have one
    // case to test.
    return listBox ? listBox->SendMessage(message, wParam, lParam) : kVListError;
}

void CUserList::BindControls()
{
    m_dialog->GetControl<CEdit>(IDC_USER_NAME_FILTER).LimitText(kMaxFilterLength);
    MEASUREITEMSTRUCT groupRow;
    m_groupPainter->MeasureItem(groupRow);
    // Index 0 stands for the rows of the drop-down part, not for the closed field.
    m_dialog->GetControl<CComboBox>(IDC_USER_GROUPS).SetItemHeight(0, groupRow.itemHeight);
    // Posted, so that the first queries, which may wait for the server, come after WM_INITDIALOG
    // has been handled.
    VT_ASSERT(m_dialog->GetControl(IDC_USER_LIST).PostMessage(VL_INITIALIZE));
}

std::optional<LRESULT> CUserList::RouteCommand(UINT id, int code)
{
    const WeakRef<CUserList> self = this;
    if (id == IDC_USER_NAME_FILTER && code == EN_CHANGE)
        OnNameChanged();
    else if (id == IDC_USER_GROUPS && code == CBN_SELCHANGE)
        OnGroupChanged();
    // Normally the dialog gets the command too. If the list went away in the handler, the dialog
    // that holds it is gone as well, and a result keeps WindowProc from going on to the base
    // class.
    return self ? std::nullopt : std::optional<LRESULT>(1);
}

void CUserList::OnNameChanged()
{
    // During a load the change is only noted, since the running job and its waiting caller still
    // rely on the present filter and slots.
    m_nameChangePending = IsLoading();
    const std::string filter = MakeNameFilter(m_dialog->GetDlgItemText(IDC_USER_NAME_FILTER));
    if (m_nameChangePending || (filter == m_filter && !m_resetPending))
        return;

    m_filter = filter;
    // Counts what stands before the comma: "SM,J" gives 2, "S" gives 1, and an empty filter or
    // ",J" gives 0 and so covers the whole directory.
    const size_t letters = std::min(filter.find(','), filter.size());
    m_firstSlot = CUserSlots::SlotOfPrefix(filter);
    if (letters == 0) {
        m_filterMode = FilterMode::WholeDirectory;
        m_lastSlot = CUserSlots::kCount - 1;
    } else if (letters == 1) {
        m_filterMode = FilterMode::OneLetter;
        // One letter spans kLetters neighbouring slots, the first of them included.
        m_lastSlot = m_firstSlot + CUserSlots::kLetters - 1;
    } else {
        m_filterMode = FilterMode::TwoLetters;
        m_lastSlot = m_firstSlot;
    }
    ResetRows();
}

void CUserList::OnGroupChanged()
{
    // While a load runs, the combo box is set back to the group being loaded. Otherwise all slots
    // are dropped, because their users were requested for the former group.
    if (IsLoading()) {
        const auto current = std::ranges::find(m_groups, m_groupId, &CGroup::GetId);
        m_dialog->GetControl<CComboBox>(IDC_USER_GROUPS).SetCurSel(static_cast<int>(current - m_groups.begin()));
    } else if (const std::shared_ptr<CGroup> group = GetSelectedGroup()) {
        m_slots.ForgetAll();
        m_groupId = group->GetId();
        ResetRows();
    }
}

void CUserList::ResetRows()
{
    // During a load the list box keeps its rows, and the flag makes OnNameChanged reset them later
    // even if the filter is the same by then.
    m_resetPending = IsLoading();
    m_stopRequested = false;
    if (!m_resetPending)
        SendToList(VL_RESETCONTENT);
}

/// What could not be applied during a load comes again as a change of the name, which the dialog hears of too.
void CUserList::RepeatPendingChanges()
{
    if (m_nameChangePending || m_resetPending) {
        const HWND edit = m_dialog->GetControl(IDC_USER_NAME_FILTER).GetSafeHwnd();
        // Posted and not sent, because this is also called from the destructor of a load job.
        m_dialog->PostMessage(WM_COMMAND, IDC_USER_NAME_FILTER, PackPair(edit, EN_CHANGE));
    }
}

void CUserList::Answer(UINT question, VListRequest& request)
{
    const int slot = SlotAt(request.data);
    const int index = IndexAt(request.data);
    const int wanted = request.count;
    Found found;
    switch (question) {
    case VLQ_FIRST:
        found = Search(m_firstSlot, 0, SlotDirection::Forward, wanted, true);
        break;
    case VLQ_LAST:
        found = Search(m_lastSlot, kSlotEnd, SlotDirection::Backward, wanted, true);
        break;
    case VLQ_NEXT:
        // The neighbouring index may lie outside the slot; Search then goes on to the next slot in
        // that direction.
        found = Search(slot, index + 1, SlotDirection::Forward, wanted, false);
        break;
    case VLQ_PREV:
        found = Search(slot, index - 1, SlotDirection::Backward, wanted, false);
        break;
    case VLQ_FINDNEAREST:
        found = FindNearest(slot, index, wanted);
        break;
    case VLQ_FINDPERCENT:
        found = FindPercent(request.data, wanted);
        break;
    default:
        // Asking for text starts no request: a row that is not in the slots is answered with
        // EndOfList.
        found = {m_slots.GetUser(slot, index) ? VListStatus::Delivered : VListStatus::EndOfList, slot, index};
    }

    request.status = found.status;
    // After a failure the list may be gone, so its members are read only for a delivered row.
    if (found.status == VListStatus::Delivered) {
        request.data = found.slot + found.index * kPositionsPerIndex;
        request.text = m_slots.GetUser(found.slot, found.index)->GetName().Format(NameStyle::LastCommaFirst);
    }
}

/// The first row from that one on, in that direction, that the filter admits. After a failure the list may be gone.
CUserList::Found CUserList::Search(int slot, int index, SlotDirection direction, int rowsWanted, bool wait)
{
    const bool forward = direction == SlotDirection::Forward;
    const int step = forward ? 1 : -1;
    // A further slot is entered at its near end: at row 0 going forward, at kSlotEnd going
    // backward.
    for (; slot >= m_firstSlot && slot <= m_lastSlot; slot += step, index = forward ? 0 : kSlotEnd) {
        if (!LoadSlot(slot, direction, rowsWanted, wait))
            return {};
        const std::vector<UserRef>& users = m_slots.GetUsers(slot);
        const int count = static_cast<int>(users.size());
        // In a slot of 4 users kSlotEnd becomes 3. An index of -1, from an empty slot or from
        // stepping back before row 0, skips the loop and leads to the slot before.
        for (index = forward ? index : std::min(index, count - 1); index >= 0 && index < count; index += step) {
            if (MatchesNameFilter(*users[index], m_filter))
                return {VListStatus::Delivered, slot, index};
        }
    }
    return {VListStatus::EndOfList};
}

CUserList::Found CUserList::FindNearest(int slot, int index, int rowsWanted)
{
    // Looks backward only when nothing follows. A failure is passed on as it is, since the list
    // may no longer exist for a second search.
    const Found next = Search(slot, index, SlotDirection::Forward, rowsWanted, true);
    return next.status == VListStatus::EndOfList ? Search(slot, index, SlotDirection::Backward, rowsWanted, true)
                                                 : next;
}

CUserList::Found CUserList::FindPercent(int percent, int rowsWanted)
{
    if (m_filterMode != FilterMode::TwoLetters) {
        // With slots 100 to 199, 50 percent gives 100 + 50 * 100 / 100 = 150. 100 percent gives
        // 200, one too far, and is cut to the last slot.
        const int slot = m_firstSlot + percent * (m_lastSlot - m_firstSlot + 1) / kPercent;
        return FindNearest(std::min(slot, m_lastSlot), 0, rowsWanted);
    }
    const std::vector<int> rows = GetMatchingRows(m_firstSlot);
    // A single slot is divided by its rows. Of 3 matching rows 50 percent gives place 1, the
    // second; 100 percent gives place 3, behind them, so kSlotEnd makes FindNearest turn back to
    // the last.
    const size_t place = percent * rows.size() / kPercent;
    return FindNearest(m_firstSlot, place < rows.size() ? rows[place] : kSlotEnd, rowsWanted);
}

void CUserList::OnGetRange(VListRequest& request)
{
    // The groups come before any user. On each early return for a failure the request stays
    // untouched, as does the list, which may be gone.
    if (m_groupsPending && !LoadGroups())
        return;
    // Delivered means that the first slots have been loaded up to a matching row; with two letters
    // that is the single slot, so rows.front() below has a row to give.
    const VListStatus first = Search(m_firstSlot, 0, SlotDirection::Forward, request.count, true).status;
    if (first == VListStatus::Failed)
        return;

    request.status = VListStatus::Delivered;
    request.index = 0;
    if (first == VListStatus::EndOfList)
        return;

    if (m_filterMode == FilterMode::TwoLetters) {
        const std::vector<int> rows = GetMatchingRows(m_firstSlot);
        request.index = static_cast<int32_t>(rows.size());
        request.posCallback = [below = rows.front()](int32_t position) { return IndexAt(position) - below; };
    } else if (m_filterMode == FilterMode::OneLetter) {
        // It is enough to know whether they all fit.
        for (int slot = m_firstSlot; slot <= m_lastSlot && request.index <= request.count; ++slot)
            request.index +=
                m_slots.IsLoaded(slot) ? static_cast<int>(GetMatchingRows(slot).size()) : request.count + 1;
        request.posCallback = [](int32_t position) {
            return SlotAt(position) % CUserSlots::kLetters * CUserSlots::kLetters;
        };
    } else {
        // A null group stands for everyone. The range then counts slots instead of users, whose
        // number is unknown, and a position's slot is its place.
        const std::shared_ptr<CGroup> group = m_groupId == kEveryoneGroupId ? nullptr : GetSelectedGroup();
        request.index = group ? static_cast<int32_t>(group->GetMembers().size()) : CUserSlots::kCount - 1;
        request.posCallback = SlotAt;
    }
}

std::vector<int> CUserList::GetMatchingRows(int slot) const
{
    // Holds indices within the slot, not users, in rising order; the first entry is the first row
    // the filter admits.
    std::vector<int> rows;
    for (int index = 0; const UserRef& user : m_slots.GetUsers(slot)) {
        if (MatchesNameFilter(*user, m_filter))
            rows.push_back(index);
        ++index;
    }
    return rows;
}

/// True when the slot is there now. Otherwise the list may be gone.
bool CUserList::LoadSlot(int slot, SlotDirection direction, int rowsWanted, bool wait)
{
    if (m_slots.IsLoaded(slot))
        return true;
    // One load at a time, because m_job can follow just one. A query that comes in during a load
    // therefore fails here.
    if (IsLoading() || m_stopRequested || !GetOpenVosk())
        return false;

    // Going backward the server sends the users before the prefix, and no prefix follows the last.
    if (slot == CUserSlots::kCount - 1)
        direction = SlotDirection::Forward;
    const std::string prefix = CUserSlots::PrefixOf(direction == SlotDirection::Forward ? slot : slot + 1);

    const WeakRef<CUserList> self = this;
    CClientConnection& connection = m_vosk->GetConnection();
    CFlat request;
    const JobId id = StartDirectoryRequest(connection, request, prefix, rowsWanted + kSpareRows, direction, m_groupId);
    // The job is added before the request is sent, so that it is there for the reply.
    m_job = &connection.AddJob<CLoadJob>(id, *this, slot, direction, rowsWanted);
    // Without wait this is false although the request is under way; CLoadJob later scrolls the
    // rows in. The order counts: self is tested before WaitForJob uses members, and the slot is
    // checked last because a job can end without storing anything.
    return connection.Send(request) && wait && self && WaitForJob() && m_slots.IsLoaded(slot);
}

/// False when the wait was stopped; the list may be gone then.
bool CUserList::LoadGroups()
{
    if (IsLoading() || !GetOpenVosk())
        return false;

    const WeakRef<CUserList> self = this;
    const JobSlot<GroupList> groups;
    CClientConnection& connection = m_vosk->GetConnection();
    CFlat request;
    const JobId id =
        StartDirectoryRequest(connection, request, kGroupsPrefix, kMaxRequestCount, SlotDirection::Forward, m_groupId);
    m_job = &connection.AddJob<CGroupJob>(id, groups);
    if (!connection.Send(request) || !self || !WaitForJob())
        return false;

    m_groupsPending = false;
    m_groups = std::move(*groups);
    // Everyone is removed wherever it stands and put in front, so row 0 exists even if the server
    // sends no groups.
    std::erase_if(m_groups, [](const auto& group) { return group->GetId() == kEveryoneGroupId; });
    m_groups.insert(m_groups.begin(), std::make_shared<CGroup>(kEveryoneGroupId, std::string()));

    CComboBox& comboBox = m_dialog->GetControl<CComboBox>(IDC_USER_GROUPS);
    comboBox.ResetContent();
    for (const std::shared_ptr<CGroup>& group : m_groups)
        comboBox.AddString(group->GetName());
    comboBox.SetCurSel(0);
    // Text typed during the wait was only noted and is now applied.
    RepeatPendingChanges();
    return true;
}

/// The dialog stays usable meanwhile. False when the wait was stopped; the list may be gone then.
bool CUserList::WaitForJob()
{
    if (!GetOpenVosk())
        return false;
    const WeakRef<CUserList> self = this;
    // self comes first, since the other tests read members of the list.
    const auto isStopped = [&] { return !self || m_stopRequested || !GetOpenVosk() || m_dialog->HasEnded(); };
    const CModalWait wait(*m_vosk);
    // Tells CLoadJob that a caller is waiting for the slot, so that it does not scroll.
    ++m_waitNesting;
    while (!isStopped() && m_job && PumpMessage()) {
    }
    // Has to precede the decrement, which would otherwise write into a destroyed list.
    if (!self)
        return false;

    --m_waitNesting;
    // A job that is still there means the wait was broken off. StopLoading cancels it and sets the
    // stop flag, so the result is false.
    if (m_job)
        StopLoading();
    return self && !isStopped();
}

CUserListDialog::CUserListDialog(UINT templateId, CWnd* parent, CVosk& vosk, bool withGroups)
    : CVoskDialog(templateId, parent, vosk)
{
    m_userList.Attach(*this, vosk, withGroups);
}

LRESULT CUserListDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The result is kept in a local, because the dialog may have been destroyed while the list
    // handled the message.
    const std::optional<LRESULT> result = m_userList.Route(message, wParam, lParam);
    return result ? *result : CVoskDialog::WindowProc(message, wParam, lParam);
}
