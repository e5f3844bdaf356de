#pragma once

#include "toolkit/outline/node.h"

#include <utility>

/// Holds a lock on a node, so that its cache neither evicts nor removes it. If the node goes all the same, with its
/// whole cache, the reference becomes null: test it after a wait.
class CNodeRef {
public:
    CNodeRef() = default;
    CNodeRef(COutlineNode* node) : m_node(node)
    {
        if (node)
            node->Lock();
    }
    CNodeRef(const CNodeRef& other) : CNodeRef(other.Get()) {}
    CNodeRef(CNodeRef&& other) noexcept : m_node(std::exchange(other.m_node, nullptr)) {}
    CNodeRef& operator=(CNodeRef other) noexcept
    {
        std::swap(m_node, other.m_node);
        return *this;
    }
    ~CNodeRef()
    {
        if (COutlineNode* node = Get())
            node->Unlock();
    }

    void Assign(COutlineNode& node) { *this = &node; }
    void Release() { *this = CNodeRef(); }

    COutlineNode* Get() const { return m_node.Get(); }
    /// Null when the node is no `T`.
    template <class T>
    T* As() const
    {
        return dynamic_cast<T*>(Get());
    }
    COutlineNode* operator->() const { return Get(); }
    COutlineNode& operator*() const { return *Get(); }

    bool IsNull() const { return Get() == nullptr; }
    explicit operator bool() const { return !IsNull(); }
    bool operator==(const CNodeRef& other) const { return Get() == other.Get(); }
    bool operator==(const COutlineNode* node) const { return Get() == node; }

private:
    WeakRef<COutlineNode> m_node;
};
