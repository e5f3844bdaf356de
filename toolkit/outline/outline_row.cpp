/*
 * Stores a view's rows in display order and raises a revision at each insertion or deletion, by
 * which a caller that waited learns that its index is stale.
 */
#include "toolkit/outline/outline_row.h"

#include <algorithm>

void COutlineRow::Place(const CNodeRef& node, int top, int height)
{
    m_node = node;
    m_top = top;
    m_height = height;
}

int COutlineRow::Offset(int dy)
{
    m_top += dy;
    return dy;
}

void COutlineRowArray::SetAt(int index, std::shared_ptr<COutlineRow> row)
{
    if (index == GetSize())
        m_rows.push_back(std::move(row));
    else
        m_rows[index] = std::move(row);
}

void COutlineRowArray::InsertFirst(std::unique_ptr<COutlineRow> row)
{
    m_rows.insert(m_rows.begin(), std::move(row));
    ++m_revision;
}

void COutlineRowArray::DeleteFirst(int count)
{
    m_rows.erase(m_rows.begin(), m_rows.begin() + count);
    ++m_revision;
}

void COutlineRowArray::DeleteAfter(int index)
{
    // An index past the end is held to the present size, so no null rows are appended.
    m_rows.resize(std::clamp(index + 1, 0, GetSize()));
    ++m_revision;
}
