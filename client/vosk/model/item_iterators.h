#pragma once

#include "client/vosk/model/item.h"

/// A walk over some of the items below one item, which is itself never given.
class CItemIterator {
public:
    virtual ~CItemIterator() = default;

    /// Null once the walk is over.
    virtual CItem* Next() = 0;

    /// Whether the walk has come to items that exist, or may exist, but are not loaded.
    bool MetMissingItems() const { return m_incomplete; }

protected:
    bool m_incomplete = false;
};

/// The loaded children of an item. It locks nothing, so it must not be kept across a wait.
class CChildIterator : public CItemIterator {
public:
    explicit CChildIterator(const CItem& parent) : m_current(parent.GetFirstChild()) {}

    CItem* Next() override;

private:
    NodeLink m_current;
};

/// Everything loaded below an item, each parent before its children. It must not be kept across a wait either.
class CDescendantIterator : public CItemIterator {
public:
    explicit CDescendantIterator(const CItem& top);

    CItem* Next() override;

    /// Whether the whole walk will meet loaded items only. Does not move the iterator.
    bool IsComplete();

private:
    CItem* Follow(NodeLink link);

    std::vector<CItem*> m_ancestors;
    CItem* m_current = nullptr;
};

/// All the children of an item as a model lists them, which may wait for the server.
class CModelChildIterator : public CItemIterator {
public:
    /// A null parent stands for the top level.
    CModelChildIterator(CItem* parent, COutlineModel& model);

    /// The item stays locked until the next call.
    CItem* Next() override;

private:
    WeakRef<COutlineModel> m_model;
    CNodeRef m_current;
    CNodeRef m_given;
};
