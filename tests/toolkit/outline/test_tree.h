#pragma once

#include "toolkit/outline/outline_model.h"
#include "toolkit/outline/outline_row.h"

#include <functional>
#include <set>

/// A node of 100 bytes that is never drawn.
class CTreeTestNode : public COutlineNode {
public:
    explicit CTreeTestNode(uint32_t id) : m_id(id) {}

    uint32_t GetID() const override { return m_id; }
    int GetSize() const override { return size; }
    bool CanDiscard() const override
    {
        ++timesAsked;
        return discardable;
    }
    std::unique_ptr<COutlineRow> DrawRow(COutlineView&, int, int&, RowFlags, COutlineRow*) override { return {}; }
    int GetLineDownStep(int, int height, const COutlineRow&) const override { return height; }
    int GetLineUpStep(int, int height, const COutlineRow&) const override { return height; }

    int size = 100;
    bool discardable = true;
    mutable int timesAsked = 0;

private:
    uint32_t m_id;
};

/// A tree whose ids spell the path from the root 1: its children are 11, 12 and 13, theirs 111 to 133, and so on to
/// four digits.
class CTreeTestModel : public COutlineModel {
public:
    using COutlineModel::COutlineModel;

    std::unique_ptr<COutlineNode> FetchFirstChild(const CNodeRef& node) override
    {
        return Fetch(!node ? 1 : node->GetID() < 1000 ? node->GetID() * 10 + 1 : 0);
    }
    std::unique_ptr<COutlineNode> FetchNextSibling(const CNodeRef& node) override
    {
        return Fetch(node->GetParent() && node->GetID() % 10 < 3 ? node->GetID() + 1 : 0);
    }
    void ReleaseNode(COutlineNode& node) override
    {
        if (onRelease)
            onRelease(node);
    }

    /// Navigates to the node, fetching what is missing on the way.
    CNodeRef Walk(uint32_t id)
    {
        if (id == 1)
            return GetFirstChild({});
        return id % 10 == 1 ? GetFirstChild(Walk(id / 10)) : GetNextSibling(Walk(id - 1));
    }

    /// The ids that the links lead to.
    std::set<uint32_t> Loaded() const
    {
        std::set<uint32_t> ids;
        Collect(GetRoot().Get(), ids);
        return ids;
    }

    int fetches = 0;
    std::function<void()> duringFetch;
    std::function<void(COutlineNode&)> onRelease;

private:
    std::unique_ptr<COutlineNode> Fetch(uint32_t id)
    {
        ++fetches;
        if (const auto action = std::exchange(duringFetch, nullptr))
            action();
        return id ? std::make_unique<CTreeTestNode>(id) : nullptr;
    }

    static void Collect(const COutlineNode* node, std::set<uint32_t>& ids)
    {
        for (; node; node = node->GetNextSibling().GetNode()) {
            ids.insert(node->GetID());
            Collect(node->GetFirstChild().GetNode(), ids);
        }
    }
};
