#pragma once

#include "platform/core/flags.h"
#include "platform/core/weak_ref.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CNodeCache;
class COutlineNode;
class COutlineRow;
class COutlineView;

/// Why the node behind a link is not in memory.
enum class LinkMarker : int8_t { None = 0, Unknown = -1, Requested = -3, Dropped = -4 };

/// Never fetched.
inline constexpr LinkMarker NODE_UNKNOWN = LinkMarker::Unknown;
/// A fetch is under way, so no other is to be sent.
inline constexpr LinkMarker NODE_REQUESTED = LinkMarker::Requested;
/// Evicted or discarded: fetch again.
inline constexpr LinkMarker NODE_DROPPED = LinkMarker::Dropped;

/// A first-child or next-sibling link: null (there is no such node), a loaded node, or a marker.
class NodeLink {
public:
    constexpr NodeLink() = default;
    constexpr NodeLink(COutlineNode* node) : m_node(node) {}
    constexpr NodeLink(LinkMarker marker) : m_marker(marker) {}

    constexpr bool IsNull() const { return !m_node && !IsMarker(); }
    constexpr bool IsMarker() const { return m_marker != LinkMarker::None; }
    constexpr bool IsLoaded() const { return m_node != nullptr; }
    /// Null for a marker too.
    constexpr COutlineNode* GetNode() const { return m_node; }

    bool operator==(const NodeLink&) const = default;

private:
    COutlineNode* m_node = nullptr;
    LinkMarker m_marker = LinkMarker::None;
};

/// The links of a tree that is only partly in memory. The setters check nothing and touch no neighbour.
class CTreeNode : public CWeakTarget {
public:
    virtual ~CTreeNode() = default;
    CTreeNode(const CTreeNode&) = delete;
    CTreeNode& operator=(const CTreeNode&) = delete;

    COutlineNode* GetParent() const { return m_parent; }
    NodeLink GetFirstChild() const { return m_firstChild; }
    COutlineNode* GetPrevSibling() const { return m_prevSibling; }
    NodeLink GetNextSibling() const { return m_nextSibling; }

    void SetParent(COutlineNode* parent) { m_parent = parent; }
    void SetFirstChild(NodeLink link);
    void SetPrevSibling(COutlineNode* sibling) { m_prevSibling = sibling; }
    void SetNextSibling(NodeLink link);

    /// Reopen a list that had ended or was never asked for.
    void SetFirstChildState(LinkMarker marker);
    void SetNextSiblingState(LinkMarker marker);

    /// Whether the node can leave memory without cutting off a loaded or a requested one.
    bool IsLoadedLeaf() const;

protected:
    CTreeNode() = default;

private:
    virtual void OnLinkChanged() = 0;

    COutlineNode* m_parent = nullptr;
    NodeLink m_firstChild;
    COutlineNode* m_prevSibling = nullptr;
    NodeLink m_nextSibling;
};

/// A node that a CNodeCache can own. While it is detached it belongs to whoever made it.
class CCacheNode : public CTreeNode {
public:
    /// The id of a node that the trackers are not to hear of.
    static constexpr uint32_t kNoIdentity = 0xFFFFFFFF;

    /// A node that refuses is asked again only after it has been used or relinked.
    virtual bool CanDiscard() const { return true; }
    /// The bytes to charge against the cache's limit. Asked on insertion and by CNodeCache::Recharge.
    virtual int GetSize() const = 0;
    /// What the trackers know the node by when it comes back after an eviction.
    virtual uint32_t GetID() const { return 0; }

    void Lock() { ++m_lockCount; }
    void Unlock();
    bool IsLocked() const { return m_lockCount > 0; }
    int GetLockCount() const { return m_lockCount; }

    bool IsDetached() const { return m_cache == nullptr; }
    /// The next more recently used node; the oldest one follows the newest.
    COutlineNode* GetLruPrev() const { return m_newer; }

    /// The 32 bits that CNodeCache::AllocFlagBits lends out.
    bool HasFlagBits(uint32_t mask) const { return (m_flagBits & mask) != 0; }
    void SetFlagBits(uint32_t mask, bool on) { m_flagBits = on ? m_flagBits | mask : m_flagBits & ~mask; }

private:
    friend class CNodeCache;
    static constexpr size_t kNoCandidate = SIZE_MAX;

    void OnLinkChanged() override;

    CNodeCache* m_cache = nullptr;
    COutlineNode* m_newer = nullptr;
    COutlineNode* m_older = nullptr;
    uint64_t m_lastUse = 0;
    size_t m_candidateIndex = kNoCandidate;
    int32_t m_charge = 0;
    int m_lockCount = 0;
    uint32_t m_flagBits = 0;
};

/// How a row is to be drawn.
enum class RowState : uint16_t {
    Collapsed = 0x01, ///< Has children, which are hidden.
    Expanded = 0x02,
    CurrentUnfocused = 0x04,
    CurrentFocused = 0x08,
    InPlace = 0x10, ///< Drawn over what was there, not on the erased window.
    MeasureOnly = 0x20,
    Printing = 0x40,
    PrintingSelection = 0x80,
    DropTarget = 0x100,
};
using RowFlags = Flags<RowState>;

/// A node that an outline view can show.
class COutlineNode : public CCacheNode {
public:
    /// Draws or measures the node as a row at (`x`, `y`) and moves `y` to its bottom. Gives a new row, or null when it
    /// has brought `row` up to date instead.
    virtual std::unique_ptr<COutlineRow> DrawRow(COutlineView& view, int x, int& y, RowFlags flags,
                                                 COutlineRow* row) = 0;
    /// The pixels that one line of scrolling moves, where a negative `rowTop` is the part hidden above the window.
    virtual int GetLineDownStep(int rowTop, int rowHeight, const COutlineRow& row) const = 0;
    virtual int GetLineUpStep(int rowTop, int rowHeight, const COutlineRow& row) const = 0;
    /// The width of the expand button at the node's indent.
    virtual int GetButtonWidth() const { return 0; }
};
