/*
 * Turns clicks, keys, scrolling and drag and drop on the message list into selection changes,
 * opened or closed texts, commands and moved items. A press goes to the base class first, and may
 * then also begin a text pull or a drag. Four pieces of state carry over between messages: the
 * selected chip, the pull under way, the hover rectangle and the drop row with its effect. Many
 * calls here can run other code that closes the view, so handlers keep a weak reference to the
 * list and test it before they touch a member again.
 */
#include "client/base/command_ids.h"
#include "client/base/resources.h"
#include "client/view/item_drag.h"
#include "client/view/item_text.h"
#include "client/view/message_list.h"
#include "client/view/outline_hosts.h"
#include "client/vosk/model/file_items.h"
#include "client/vosk/model/vosk.h"
#include "toolkit/misc/popup_menu.h"

#include <algorithm>

// Clicks, keys, and dragging from and onto the rows.

namespace {

constexpr int64_t kPullCursorDelayMs = 150;
/// How far the pointer must travel to open or close a text, and how far the other way to give that up.
constexpr int kPullDistance = 4;
constexpr int kPullCancelDistance = 80;

constexpr CSize kHoverSize{9, 11};

// The cast is unchecked, so it relies on the rows of this list being item rows.
const CItemRow& AsItemRow(const COutlineRow& row)
{
    return static_cast<const CItemRow&>(row);
}

// A chip's position in the row is also its attachment's index in the node, so the two lists must
// keep the same order. Gives null for a row of another kind or a point beside the chips.
CAttachment* FindChipAt(const COutlineRow& row, CPoint point)
{
    const auto* const posted = dynamic_cast<const CPostedRow*>(&row);
    for (size_t index = 0; posted && index < posted->chips.size(); ++index) {
        if (posted->chips[index].PtInRect(point))
            return row.GetNode().As<CPostedItem>()->GetAttachment(index);
    }
    return nullptr;
}

} // namespace

// The result says whether the click changed the current row, chip or button. It is also false when
// the node could not be prepared, the base class refused the click, or the view went away during
// it.
bool CMessageList::OnRowClick(CDC& dc, int index, CPoint point, bool leftButton)
{
    const WeakRef<CMessageList> self = this;
    // Holding the row keeps it alive through the calls below, even if the list drops or rebuilds
    // its rows meanwhile.
    const std::shared_ptr<COutlineRow> row = m_rows.Hold(index);
    const CNodeRef node = row->GetNode();
    SubscribeNow();
    if (!PrepareNode(node, {}, false))
        return false;

    const RowHit hit = AsItemRow(*row).HitTest(point);
    if (hit.changesButton)
        static_cast<CPostedRow&>(*row).isButtonSelected = hit.part == RowPart::Button;
    const WeakRef<CAttachment> chip = FindChipAt(*row, point);
    // A click on the current row still counts as a change if it meets another chip. With a chip
    // selected, a click beside the chips gives null, which differs, so the chip loses its
    // selection.
    const bool isChange = hit.changesButton || index != m_currentRow || chip.Get() != GetSelectedChip();
    if (isChange && (!COutlineView::OnRowClick(dc, index, point, leftButton) || !self))
        return false;
    m_selectedChip = chip;
    if (!leftButton || !node)
        return isChange;

    // The author command is posted, not sent, so it runs after this click has been dealt with.
    if (hit.part == RowPart::Author)
        PostMessage(WM_COMMAND, kAuthorInfoCommand);
    else if (hit.part == RowPart::MoreMarker)
        ToggleRowText(index);
    else if (!chip && AsItemRow(*row).HasMoreMarker())
        BeginTextPull(*AsItem(node), point.y);
    return isChange;
}

// Rows above the toggled one keep their place, so the layout is redone from this row down.
void CMessageList::ToggleRowText(int index)
{
    if (!m_rows.IsValidIndex(index))
        return;
    ToggleShownInFull(*GetRowItem(index));
    RelayOutFromRow(index);
}

// Return comes here too, through HandleKey, with an empty point. A selected file is viewed at
// once, but a file document only while its button part is selected; otherwise the double click
// opens or closes the item.
void CMessageList::OnRowDblClk(CPoint, COutlineRow& row)
{
    const auto* const posted = dynamic_cast<const CPostedRow*>(&row);
    const CFileData* const file = GetSelectedFile();
    if (file && (file->GetType() != ItemType::FileDocument || (posted && posted->isButtonSelected))) {
        SendMessage(WM_COMMAND, Command::kView);
        return;
    }

    const WeakRef<CMessageList> self = this;
    const CNodeRef node = row.GetNode();
    // The row is looked up again by its node, because expanding the item may have changed the row
    // numbers.
    if (GetVosk() && OpenOrClose(*AsItem(node), AsItemRow(row).HasMoreMarker()) && self)
        RelayOutFromRow(FindRow(node.Get()));
}

/// False when there is nothing to open.
bool CMessageList::OpenOrClose(CItem& item, bool hasMoreMarker)
{
    // With children, the text follows the branch instead of its own state. A collapsed item whose
    // text is already shown in full gets expand = true, so the branch opens and the text stays
    // open.
    if (HasChildren(&item)) {
        const bool expand = !IsExpanded(&item);
        if (hasMoreMarker) {
            GetVosk()->RequestItemAndChildren(item, FetchFlag::Summary);
            SetShownInFull(item, expand);
        }
        ExpandItem(item, expand, false);
        return true;
    }
    if (hasMoreMarker) {
        GetVosk()->RequestItem(item);
        ToggleShownInFull(item);
    }
    return hasMoreMarker;
}

// StartDrag compares the pressed row with the current one, so the base class must handle the press
// and its selection first.
void CMessageList::OnLButtonDown(UINT flags, CPoint point)
{
    const WeakRef<CMessageList> self = this;
    COutlineView::OnLButtonDown(flags, point);
    if (self)
        StartDrag(point);
}

void CMessageList::OnLButtonUp(UINT flags, CPoint point)
{
    EndTextPull();
    COutlineView::OnLButtonUp(flags, point);
}

void CMessageList::OnRButtonDown(UINT flags, CPoint point)
{
    const WeakRef<CMessageList> self = this;
    COutlineView::OnRButtonDown(flags, point);
    if (self && GetVosk())
        ShowContextMenu(point);
}

void CMessageList::ShowContextMenu(CPoint point)
{
    CPopupMenu menu;
    // A selected chip takes precedence over the node that carries it.
    const COutlineItem* const item = GetSelectedChip() ? GetSelectedChip() : m_currentNode.As<COutlineItem>();
    if (item && RowFromPoint(point) != kNoRow) {
        item->BuildContextMenu(menu, *this);
    } else {
        AppendMenuCommand(Command::kNewSubject, CanPost(), menu);
        AppendMenuCommand(Command::kNewFolder, CanPost(), menu);
    }

    // An entry that would do nothing when it is chosen is not offered as if it did.
    CPopupMenu shown;
    for (const MenuItem& entry : menu.GetItems()) {
        if (entry.IsSeparator()) {
            shown.AppendSeparator();
            continue;
        }
        // An entry stays enabled only if both its own flag and the update handler of its command
        // allow it.
        CCmdUI state(entry.id);
        state.DoUpdate(*this, true);
        shown.AppendMenu(entry.id, entry.text, entry.enabled && state.IsEnabled(), entry.checked);
    }
    TrackPopupMenuAt(shown, point, *this);
}

// The direction is fixed by the present state: a closed text can first be pulled open, an open one
// first pulled closed.
void CMessageList::BeginTextPull(const CItem& item, int y)
{
    m_pull = {y, !IsMarkedInView(item)};
    // A mere click is over before the cursor changes.
    m_isPullCursorDue = SetTimer(kPullTimer, kPullCursorDelayMs);
    // This does nothing while the timer is due. If no timer could be started, the flag is false
    // and the cursor changes at once.
    ShowPullCursor();
}

void CMessageList::TrackTextPull(int y)
{
    // Positive means the wanted direction: down to open, up to close. With the anchor at 100 and a
    // closed text, y = 105 gives 5, which is above 4, and opens it; y = 19 gives -81, which is
    // below -80, and ends the pull.
    const int pulled = m_pull->opens ? y - m_pull->anchorY : m_pull->anchorY - y;
    // The list does not hear of a button that is released outside it.
    if (pulled < -kPullCancelDistance || !GetCurrentItem() || !IsKeyDown(VK_LBUTTON))
        return EndTextPull();

    if (pulled > kPullDistance) {
        SetShownInFull(*GetCurrentItem(), m_pull->opens);
        RelayOutFromRow(m_currentRow);
        // The pull goes on from here in the other direction, so one press can open and close the
        // text repeatedly. After opening at 105, moving up to 100 closes it again.
        m_pull = {y, !m_pull->opens};
    }
    ShowPullCursor();
}

// May be called with no pull under way, as the exchange lets just the first call after a pull do
// the work.
void CMessageList::EndTextPull()
{
    if (!std::exchange(m_pull, std::nullopt))
        return;
    KillTimer(kPullTimer);
    // If the timer was still due, the pull cursor had not been shown and there is nothing to
    // restore.
    if (!std::exchange(m_isPullCursorDue, false))
        SetCursor(IDC_ARROW);
}

void CMessageList::ShowPullCursor() const
{
    if (m_pull && !m_isPullCursorDue)
        SetCursor(m_pull->opens ? IDC_PULL_OPEN : IDC_PULL_CLOSED);
}

void CMessageList::SetHoverRect(std::optional<CRect> rect)
{
    if (rect == m_hoverRect)
        return;
    // One union covers the old and the new place; a missing rectangle counts as empty and adds
    // nothing.
    InvalidateRect(m_hoverRect.value_or(CRect()) | rect.value_or(CRect()));
    m_hoverRect = rect;
}

// While a pull is under way this is also what follows the pointer, and the other cursors and the
// hover mark are left alone.
bool CMessageList::OnSetCursor(HWND window, int hitCode, UINT mouseMessage)
{
    const CPoint point = ScreenToClient(GetCursorPos());
    if (m_pull) {
        TrackTextPull(point.y);
        return true;
    }

    const int index = window == m_hWnd ? RowFromPoint(point) : kNoRow;
    const RowPart part = index == kNoRow ? RowPart::None : AsItemRow(m_rows[index]).HitTest(point).part;
    if (part == RowPart::MoreMarker) {
        const CPoint marker = *static_cast<const CPostedRow&>(m_rows[index]).moreMarker;
        // The marker's y is the last line inside the rectangle: a marker at (20, 50) gives left 19
        // and top 40, and so the area from (19, 40) to (28, 51).
        SetHoverRect(CRect({marker.x - 1, marker.y + 1 - kHoverSize.cy}, kHoverSize));
    } else {
        SetHoverRect({});
    }

    if (part == RowPart::Author)
        SetCursor(IDC_LINK);
    else if (GetVosk() && GetVosk()->IsBusy())
        SetCursor(IDC_VOSK_BUSY);
    else
        return COutlineView::OnSetCursor(window, hitCode, mouseMessage);
    return true;
}

void CMessageList::OnVScroll(ScrollCode code, int position, HWND scrollBar)
{
    if (IsPainting())
        return;
    // The hover rectangle is in client coordinates and would no longer lie on its marker once the
    // rows have moved.
    SetHoverRect({});
    COutlineView::OnVScroll(code, position, scrollBar);
}

// The base class gets the key after HandleKey, provided the view has survived both the repaint and
// the key's own action.
void CMessageList::OnKeyDown(UINT key, LPARAM flags)
{
    const WeakRef<CMessageList> self = this;
    if (!IsPainting()) {
        SetHoverRect({});
        // The key acts on the rows as the keys before it have left them.
        UpdateWindow();
        if (self)
            HandleKey(key);
    }
    if (self)
        COutlineView::OnKeyDown(key, flags);
}

void CMessageList::HandleKey(UINT key)
{
    CSectionNavigator* const navigator = GetNavigator();
    const bool hasCurrentRow = GetCurrentItem() && m_rows.IsValidIndex(m_currentRow);
    if (key == VK_BACK && navigator)
        navigator->GoBack();
    else if (key == VK_ESCAPE && navigator)
        navigator->GoToParentSection();
    else if (key == VK_RETURN && hasCurrentRow)
        OnRowDblClk({}, *m_rows.Hold(m_currentRow));
    else if (key == VK_SPACE && hasCurrentRow && GetCurrentItem()->IsMessage())
        ToggleRowText(m_currentRow);
    else if ((key == VK_RIGHT || key == VK_LEFT) && hasCurrentRow)
        SelectNeighbourChip(key == VK_RIGHT ? 1 : -1);
    else if (key == VK_DELETE)
        OnDeleteKey();
}

// With no chip selected, wanted stays 0 and either arrow picks the first chip. At the ends nothing
// moves: Left from chip 0 gives -1, and Right from the last of three gives 3, where there is no
// attachment.
void CMessageList::SelectNeighbourChip(int step)
{
    const auto* const item = m_currentNode.As<CPostedItem>();
    if (!item || !item->AcceptsReplies())
        return;

    int wanted = 0;
    for (int index = 0; item->GetAttachment(index); ++index) {
        if (item->GetAttachment(index) == GetSelectedChip())
            wanted = index + step;
    }
    if (CAttachment* const chip = wanted >= 0 ? item->GetAttachment(wanted) : nullptr) {
        m_selectedChip = chip;
        InvalidateItemRow(*item);
        SubscribeNow();
    }
}

void CMessageList::OnChar(UINT character, LPARAM flags)
{
    CSectionNavigator* const navigator = IsPainting() ? nullptr : GetNavigator();
    if (!navigator)
        return COutlineView::OnChar(character, flags);

    switch (character) {
    case ',':
    case '<':
        return navigator->GoToPrevSection();
    case '.':
    case '>':
        return navigator->GoToNextSection();
    case '=':
        return navigator->GoToFirstSubsection();
    case '/':
        return navigator->GoToPersonalLevel();
    case '\\':
        return navigator->GoToRootLevel();
    default:
        return COutlineView::OnChar(character, flags);
    }
}

void CMessageList::StartDrag(CPoint point)
{
    const WeakRef<CMessageList> self = this;
    const WeakRef<CVosk> vosk = GetVosk();
    const WeakRef<CItem> item = GetCurrentItem();
    if (!item || !vosk || IsPainting() || m_currentRow == kNoRow || RowFromPoint(point) != m_currentRow)
        return;
    const bool isSection = item->GetType() == ItemType::Section;
    // A section can be dragged by any part of its row, other items only by their button.
    if (!isSection && !IsInButton(m_currentNode, point.x))
        return;

    // The same press may have begun a text pull, which must not go on reacting to the pointer
    // during a drag.
    EndTextPull();
    // The rectangle around the press point, in screen coordinates: with a drag distance of 4, a
    // press at (100, 50) gives (96, 46) to (104, 54) before conversion.
    const CRect start = ClientToScreen(CRect(point, {}).Inflated(kDragDistance.cx, kDragDistance.cy));
    std::optional<std::string> text;
    // The text is written straight into the optional and dropped again unless it is complete, so a
    // drag carries the whole text or none.
    if (item->IsMessage() &&
        FormatItemText(*item, *vosk, {.walk = PrepareItemText(*item, *this)}, text.emplace()) != TextResult::Complete)
        text.reset();
    // The click may have ended while the text was fetched.
    if (self && vosk && item && IsKeyDown(VK_LBUTTON))
        DragItem(*this, *vosk, *item, start, std::move(text));
}

bool CMessageList::IsDropTarget(const CItem& item) const
{
    return m_dropEffect != DROPEFFECT_NONE && m_rows.IsValidIndex(m_dropRow) && GetRowItem(m_dropRow) == &item;
}

DROPEFFECT CMessageList::OnDragOver(const COleDataObject& data, UINT keyState, CPoint point)
{
    const int row = GetVosk() ? RowFromPoint(point) : kNoRow;
    if (row != kNoRow && row == m_dropRow)
        return m_dropEffect;
    OnDragLeave();
    if (row == kNoRow)
        return DROPEFFECT_NONE;

    const WeakRef<CMessageList> self = this;
    // The row is noted before the effect is asked for. If that call lets other messages in and the
    // drop row changes, the answer belongs to a row that is no longer the target and is discarded.
    m_dropRow = row;
    const DROPEFFECT effect = GetDropEffect(*GetVosk(), data, *GetRowItem(row), keyState);
    if (!self || m_dropRow != row)
        return DROPEFFECT_NONE;
    m_dropEffect = effect;
    InvalidateItemRow(*GetRowItem(row));
    return effect;
}

// Serves as the general reset of the drop target, also before a new row is chosen, before
// scrolling and on a drop.
void CMessageList::OnDragLeave()
{
    if (m_rows.IsValidIndex(m_dropRow) && GetRowItem(m_dropRow))
        InvalidateItemRow(*GetRowItem(m_dropRow));
    m_dropRow = kNoRow;
    m_dropEffect = DROPEFFECT_NONE;
}

bool CMessageList::OnDragScroll(UINT, CPoint point)
{
    // The bands that scroll are as high as the drag distance: with 4 and a client height of 300, y
    // below 4 scrolls up and y from 296 scrolls down.
    const bool isAtTop = point.y < kDragDistance.cy;
    if (IsPainting() || (!isAtTop && point.y < GetClientHeight() - kDragDistance.cy))
        return false;
    // Scrolling puts another row under a pointer that stays still, so the target is given up and
    // chosen anew by the next OnDragOver.
    OnDragLeave();
    OnVScroll(isAtTop ? SB_LINEUP : SB_LINEDOWN, 0, kNoWindow);
    return false;
}

bool CMessageList::OnDrop(const COleDataObject& data, DROPEFFECT, CPoint)
{
    // The target is read before OnDragLeave clears the row. The drop goes to the row last marked,
    // whatever point is passed.
    CItem* const target = m_rows.IsValidIndex(m_dropRow) ? GetRowItem(m_dropRow) : nullptr;
    OnDragLeave();
    return target && GetVosk() && DropOnItem(*this, *GetVosk(), data, *target);
}
