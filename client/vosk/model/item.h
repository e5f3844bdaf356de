#pragma once

#include "client/vosk/model/item_appearance.h"
#include "client/vosk/model/item_types.h"
#include "toolkit/outline/node_ref.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CItem;
class COutlineModel;
class CUser;
class CVosk;

/// Users are shared: by the user cache, by the items that name them and by the dialogs that list them.
using UserRef = std::shared_ptr<CUser>;

/// The users and groups to whom an FYI or a private discussion is addressed.
using RecipientList = std::vector<std::shared_ptr<CItem>>;

/// The ids that a new-only list left out. A post box keeps those before its first loaded child, any other holder those
/// that follow it.
using PendingIds = std::vector<ItemId>;

/// The byte behind the child count in a record's prefix.
enum class ServerFlag : uint8_t { HasNewItems = 0x01, HasNewInSubsections = 0x02 };
using ServerFlags = Flags<ServerFlag>;

/// Anything that a Vosk holds. One that is linked into the tree belongs to the Vosk's node cache, which may evict it
/// during any fetch unless a `CNodeRef` holds it; any other belongs to whoever made it.
class CItem : public COutlineNode {
public:
    /// The bits of the node's flag word that a Vosk reserves in its cache.
    static constexpr int kReservedFlagBits = 2;
    /// For the fetches of pending ids: the next batch, rather than the id at one index.
    static constexpr int kNextBatch = -1;

    virtual ItemType GetType() const = 0;

    ItemId GetId() const { return m_id; }
    void SetId(ItemId id) { m_id = id; }
    int64_t GetPostedTime() const { return m_postedTime; }
    void SetPostedTime(int64_t time) { m_postedTime = time; }
    const UserRef& GetAuthor() const { return m_author; }
    void SetAuthor(UserRef author) { m_author = std::move(author); }

    // The loaded neighbours: null also where a link holds a marker.
    CItem* GetParentItem() const { return static_cast<CItem*>(GetParent()); }
    CItem* GetFirstChildItem() const { return static_cast<CItem*>(GetFirstChild().GetNode()); }
    CItem* GetPrevItem() const { return static_cast<CItem*>(GetPrevSibling()); }
    CItem* GetNextItem() const { return static_cast<CItem*>(GetNextSibling().GetNode()); }
    /// Fetches through the model when the next sibling was never asked for.
    bool HasSiblings(COutlineModel& model);

    // What is new to the user.
    bool IsNew() const { return m_state.Has(State::New); }
    void SetNew() { m_state.Set(State::New); }
    void ClearNew() { m_state.Clear(State::New); }
    bool HasNewItems() const { return m_state.Has(State::HasNewItems); }
    void SetHasNewItems() { m_state.Set(State::HasNewItems); }
    void ClearHasNewItems() { m_state.Clear(State::HasNewItems); }
    bool HasNewInSubsections() const { return m_state.Has(State::HasNewInSubsections); }
    void SetHasNewInSubsections() { m_state.Set(State::HasNewInSubsections); }
    void ClearHasNewInSubsections() { m_state.Clear(State::HasNewInSubsections); }
    /// Whether it was posted or read in this session, which keeps it listed in new-only mode.
    bool IsStateChanged() const { return m_state.Has(State::Changed); }
    void SetStateChanged() { m_state.Set(State::Changed); }
    bool HasNewState() const { return m_state.HasAny({State::New, State::HasNewItems, State::Changed}); }
    /// Replaces both jewels and the child count.
    void ApplyServerFlags(uint16_t childCount, ServerFlags flags);
    /// How many child counts the server has given it since it was made.
    uint32_t GetServerCounts() const { return m_serverCounts; }

    // How much of its record is here.
    bool IsComplete() const { return HasFlagBits(kCompleteBit); }
    /// Whether the full record has been asked for, be it here by now or not.
    bool IsFetchPending() const { return HasFlagBits(kRequestedBit); }
    /// Whether the last request for the full record ended without it. Views then draw what there is.
    bool HasFetchFailed() const { return m_state.Has(State::FetchFailed); }
    void SetLoaded();
    /// The next use fetches the full record again.
    void ClearLoaded();
    void SetFetchPending();
    void SetFetchFailed();

    // The ids that a new-only list left out here.
    virtual bool CanHoldPendingIds() const { return false; }
    const PendingIds& GetPendingIds() const { return m_pendingIds; }
    bool HasPendingIds() const { return !m_pendingIds.empty(); }
    /// Appends those that the list did not hold before. No ids at all empty the list.
    void AddPendingIds(std::span<const ItemId> ids);
    void SetPendingIds(PendingIds ids);
    bool IsFetchingPendingIds() const { return m_state.Has(State::FetchingPendingIds); }
    void SetFetchingPendingIds(bool fetching) { m_state.Set(State::FetchingPendingIds, fetching); }
    /// Both give true when nothing was missing, or when it has been waited for.
    bool FetchPendingChildren(CVosk& vosk, WaitMode wait, int index = kNextBatch);
    bool FetchPendingSiblings(CVosk& vosk, WaitMode wait, int index = kNextBatch);

    // What kind of item it is.
    virtual bool HasFile() const { return false; }
    /// Replies, subjects, private discussions and bulletins.
    virtual bool IsMessage() const { return false; }
    /// Users and groups too.
    virtual bool IsPostBox() const { return false; }
    /// Subjects, folders and documents.
    virtual bool IsDiscussionTop() const { return false; }
    virtual bool IsPrivate() const { return false; }
    /// Whether its record names an author who has to be looked up.
    virtual bool HasAuthor() const { return true; }
    virtual bool CanBeChildOf(const CItem&) const { return true; }
    /// Whether it is a row of the Track window that offers no commands.
    virtual bool CannotDelete() const { return false; }
    /// The item that a search result stands for; for any other, itself.
    virtual CItem& GetTarget() { return *this; }

    /// The number of items below a section or a discussion top, loaded or not.
    virtual std::optional<uint16_t> GetChildCount() const { return std::nullopt; }
    virtual void SetChildCount(uint16_t count);
    /// That of a discussion top only.
    std::optional<uint16_t> GetReplyCount() const { return IsDiscussionTop() ? GetChildCount() : std::nullopt; }
    virtual bool ShowsReplyCount() const { return true; }

    virtual TrackLevel GetTrackLevel() const { return TrackLevel::None; }
    virtual int GetDepth() const { return 0; }
    /// To be called when the item has been linked, or has gained a next sibling.
    virtual void UpdateDepth() {}
    /// Called once the item has been posted.
    virtual void RememberFileLocation(const CVosk&) const {}

    // How it is shown.
    virtual std::string GetTitle() const { return {}; }
    virtual std::string GetFullTitle() const { return GetTitle(); }
    virtual std::string GetChipText() const { return {}; }
    virtual UserRef GetShownAuthor() const { return m_author; }
    virtual ItemIcon GetIcon(const CVosk&) const { return {}; }
    virtual ItemFontSet GetFonts() const { return ItemFontSet::Default; }
    /// One less than the id of the string that the Delete command bears for this item.
    virtual uint16_t GetDeleteTextId() const;

    int GetSize() const override { return 64; }
    uint32_t GetID() const override { return kNoIdentity; }
    int GetButtonWidth() const override { return 15; }
    /// These three go to the `CItemRowPainter`.
    std::unique_ptr<COutlineRow> DrawRow(COutlineView& view, int x, int& y, RowFlags flags, COutlineRow* row) override;
    int GetLineDownStep(int rowTop, int rowHeight, const COutlineRow& row) const override;
    int GetLineUpStep(int rowTop, int rowHeight, const COutlineRow& row) const override;

private:
    enum class State : uint8_t {
        New = 0x02,
        HasNewItems = 0x04,
        HasNewInSubsections = 0x08,
        Changed = 0x10,
        FetchingPendingIds = 0x20,
        FetchFailed = 0x40,
    };
    static constexpr uint32_t kCompleteBit = 0x1;
    static constexpr uint32_t kRequestedBit = 0x2;

    ItemId m_id = 0;
    Flags<State> m_state;
    int64_t m_postedTime = kNoItemTime;
    UserRef m_author;
    PendingIds m_pendingIds;
    uint32_t m_serverCounts = 0;
};

/// Every node of a Vosk's models is an item.
inline CItem* AsItem(const CNodeRef& node)
{
    return static_cast<CItem*>(node.Get());
}
