/*
 * Keeps a window of rows over a list that the control's parent owns, and fetches the rows one at a
 * time by sending it messages. Each jump goes through StartWith, which swaps the old rows for one
 * delivered row, and Fill then grows the view from there through Extend. Scroll calls Extend
 * directly, which drops a row at the far end when the view is full. Reset and Refresh run AskRange
 * before they fetch, as it settles the length and whether items are named by data or by index.
 */
#include "toolkit/utilw/virtual_rows.h"

#include "platform/window/window.h"

#include <algorithm>

std::optional<int> CVirtualRows::GetThumb() const
{
    if (m_total == kUnknownLength)
        return kThumbRange / 2;
    if (m_total <= m_lines || m_rows.empty())
        return std::nullopt;
    if (m_end)
        return m_end == Direction::Up ? 0 : kThumbRange;

    const int64_t top = m_posCallback ? m_posCallback(ItemAt(0)) : ItemAt(0);
    if (top >= m_total - m_lines)
        return kThumbRange;
    // The divisor keeps the result below kThumbRange. With 50 items, 10 lines and top 20 this
    // gives 2000 / 41 = 48, and the greatest top that gets here, 39, gives 95.
    return static_cast<int>(std::max<int64_t>(top, 0) * kThumbRange / (m_total - m_lines + 1));
}

int32_t CVirtualRows::ItemAt(int line) const
{
    if (line < 0 || line >= GetCount())
        return kVListError;
    return m_dataMode ? m_rows[line].data : m_rows[line].index;
}

int CVirtualRows::LineOf(int32_t item) const
{
    for (int line = 0; line < GetCount(); ++line) {
        if (ItemAt(line) == item)
            return line;
    }
    return kVListError;
}

LRESULT CVirtualRows::Ask(UINT question, VListRequest& request)
{
    // Failed stands unless the owner overwrites it, so a message that nobody handles counts as a
    // failure.
    request.status = VListStatus::Failed;
    const CWnd* const control = CWnd::FromHandle(m_control);
    if (!control || !control->GetParent())
        return kVListError;

    request.ctlId = control->GetDlgCtrlID();
    // A counter and not a flag, because another question can start while the owner is still
    // answering this one.
    ++m_asking;
    const LRESULT result = control->GetParent()->SendMessage(question, 0, ToParam(&request));
    --m_asking;
    // The control may be destroyed while its owner answers; the answer is then discarded.
    if (!IsWindow(m_control))
        request.status = VListStatus::Failed;
    return result;
}

bool CVirtualRows::Reset()
{
    ReleaseAll();
    AskRange();
    return m_total == 0 || ShowFirstPage();
}

bool CVirtualRows::Refresh()
{
    AskRange();
    if (m_total == 0) {
        ReleaseAll();
        return true;
    }
    // In index mode a top row past the new end is not sought: with top index 40 and a new total of
    // 30 the first page is shown.
    const bool topRemains = !m_rows.empty() && (m_dataMode || ItemAt(0) < m_total);
    return topRemains ? GoTo(ItemAt(0)) : ShowFirstPage();
}

bool CVirtualRows::ShowFirstPage()
{
    if (!StartWith(VLQ_FIRST, 0))
        return false;
    Fill(Direction::Down);
    // This has to follow StartWith, whose ReleaseAll clears m_end.
    m_end = Direction::Up;
    return true;
}

bool CVirtualRows::ShowLastPage()
{
    if (!StartWith(VLQ_LAST, 0))
        return false;
    Fill(Direction::Up);
    m_end = Direction::Down;
    return true;
}

bool CVirtualRows::GoTo(int32_t item)
{
    if (!StartWith(VLQ_FINDNEAREST, item))
        return false;
    // Filling down first keeps the item on the top line if enough rows follow. With 10 lines and
    // only 3 items after it, the second Fill adds up to 6 rows above.
    Fill(Direction::Down);
    Fill(Direction::Up);
    return true;
}

bool CVirtualRows::GoToThumb(int position)
{
    if (position <= 0)
        return ShowFirstPage();
    if (position >= kThumbRange)
        return ShowLastPage();
    // AskRange turns data mode on whenever the length is unknown, so kUnknownLength never gets
    // into this formula. Position 48 with 50 items on 10 lines gives 48 * 41 / 100 = 19.
    if (!m_dataMode)
        return GoTo(static_cast<int32_t>(int64_t{position} * (m_total - m_lines + 1) / kThumbRange));

    if (!StartWith(VLQ_FINDPERCENT, position))
        return false;
    if (Fill(Direction::Down) == VListStatus::EndOfList)
        m_end = Direction::Down;
    return true;
}

bool CVirtualRows::Scroll(Direction direction, int count)
{
    int moved = 0;
    VListStatus status = VListStatus::Delivered;
    while (moved < count && (status = Extend(direction, count - moved)) == VListStatus::Delivered) {
        ++moved;
        m_end.reset();
    }
    // Scrolling by 5 with 2 rows left returns true and still records the end.
    if (status == VListStatus::EndOfList)
        m_end = direction;
    return moved > 0 || count <= 0;
}

void CVirtualRows::SetLines(int lines)
{
    m_lines = lines;
    while (GetCount() > m_lines)
        Release(Direction::Down);
    if (GetCount() == m_lines || m_total == kNotAsked || m_total == 0 || IsAsking())
        return;
    if (m_rows.empty() || (m_total != kUnknownLength && m_total <= m_lines))
        ShowFirstPage();
    else
        GoTo(ItemAt(0));
}

void CVirtualRows::AskRange()
{
    VListRequest request;
    request.count = m_lines;
    Ask(VLQ_RANGE, request);
    const bool known = request.status == VListStatus::Delivered;
    m_total = known ? request.index : kUnknownLength;
    // Once a length was unknown, data mode stays on, even if a later answer gives a length.
    m_dataMode = m_dataMode || !known;
    m_posCallback = std::move(request.posCallback);
}

void CVirtualRows::Notify(UINT notification, int32_t item) const
{
    if (const CWnd* const control = CWnd::FromHandle(m_control); control && control->GetParent())
        control->GetParent()->SendMessage(notification, control->GetDlgCtrlID(), item);
}

void CVirtualRows::ReleaseAll()
{
    m_rows.clear();
    m_end.reset();
    Notify(VLQ_RELEASEALL);
}

void CVirtualRows::Release(Direction end)
{
    const int line = end == Direction::Up ? 0 : GetCount() - 1;
    // Read before the row is erased, since the notification names the item.
    const int32_t item = ItemAt(line);
    m_rows.erase(m_rows.begin() + line);
    Notify(VLQ_RELEASEITEM, item);
}

bool CVirtualRows::StartWith(UINT question, int32_t value)
{
    if (m_lines == 0)
        return false;
    VListRequest request;
    request.count = m_lines;
    request.data = request.index = value;
    Ask(question, request);
    if (request.status != VListStatus::Delivered)
        return false;
    // The old rows go only now that a replacement is in hand, so a failed question leaves them in
    // view.
    ReleaseAll();
    m_rows.push_back({request.data, request.index, std::move(request.text)});
    return true;
}

VListStatus CVirtualRows::Extend(Direction direction, int wanted)
{
    if (m_rows.empty())
        return VListStatus::Failed;
    const bool down = direction == Direction::Down;
    const Row& reference = down ? m_rows.back() : m_rows.front();
    VListRequest request;
    request.count = wanted;
    request.data = reference.data;
    request.index = m_dataMode ? kVListError : reference.index;
    Ask(down ? VLQ_NEXT : VLQ_PREV, request);
    if (request.status != VListStatus::Delivered)
        return request.status;

    m_rows.insert(down ? m_rows.end() : m_rows.begin(), {request.data, request.index, std::move(request.text)});
    if (GetCount() > m_lines)
        Release(down ? Direction::Up : Direction::Down);
    return VListStatus::Delivered;
}

VListStatus CVirtualRows::Fill(Direction direction)
{
    VListStatus status = VListStatus::Delivered;
    while (status == VListStatus::Delivered && GetCount() < m_lines)
        status = Extend(direction, m_lines - GetCount());
    return status;
}
