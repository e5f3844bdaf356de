#pragma once

#include "toolkit/outline/node_ref.h"

#include <cstdint>
#include <memory>
#include <vector>

/// One visible row of an outline view. Its node makes it; the view then places it and owns it.
class COutlineRow {
public:
    explicit COutlineRow(int right) : m_right(right) {}
    virtual ~COutlineRow() = default;
    COutlineRow(const COutlineRow&) = delete;
    COutlineRow& operator=(const COutlineRow&) = delete;

    const CNodeRef& GetNode() const { return m_node; }
    /// Negative while the row is partly scrolled out at the top.
    int GetTop() const { return m_top; }
    int GetHeight() const { return m_height; }
    int GetBottom() const { return m_top + m_height; }
    /// Where what the row drew ends.
    int GetRight() const { return m_right; }

    void SetRight(int right) { m_right = right; }
    void Place(const CNodeRef& node, int top, int height);

    /// Moves the row down; a derived row moves whatever else it has recorded. Gives `dy`.
    virtual int Offset(int dy);

private:
    CNodeRef m_node;
    int m_top = 0;
    int m_right;
    int m_height = 0;
};

/// The rows of a view from top to bottom.
class COutlineRowArray {
public:
    int GetSize() const { return static_cast<int>(m_rows.size()); }
    bool IsEmpty() const { return m_rows.empty(); }
    bool IsValidIndex(int index) const { return index >= 0 && index < GetSize(); }
    COutlineRow& operator[](int index) const { return *m_rows[index]; }
    COutlineRow& GetFirst() const { return *m_rows.front(); }
    COutlineRow& GetLast() const { return *m_rows.back(); }
    /// Keeps a row alive across a wait, in which the array may drop it.
    std::shared_ptr<COutlineRow> Hold(int index) const { return m_rows[index]; }

    /// Replaces the row at `index`, or appends one when that is the size.
    void SetAt(int index, std::shared_ptr<COutlineRow> row);
    void InsertFirst(std::unique_ptr<COutlineRow> row);
    void DeleteFirst(int count);
    /// -1 deletes all.
    void DeleteAfter(int index);
    void DeleteAll() { DeleteAfter(-1); }

    /// Changes whenever rows are deleted or change their index.
    uint64_t GetRevision() const { return m_revision; }

private:
    std::vector<std::shared_ptr<COutlineRow>> m_rows;
    uint64_t m_revision = 0;
};
