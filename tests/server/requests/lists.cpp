/*
 * Answers requests for children, later siblings, a whole subtree or named items with a stream of
 * replies, one record each. CListStream reads the request in its constructor, gathers entries in
 * m_entries and sends them afterwards, because a record's flags depend on what comes behind it.
 * Those flags tell the client whether to expect more, so a stream has to close with a record that
 * announces nothing further or with an end word. OnFetchItems follows the same rule without the
 * class.
 */
#include "tests/server/peer.h"
#include "tests/server/request.h"

#include <algorithm>

namespace {

/// In a request's flags, beside the parts of the records.
constexpr uint8_t kNewOnly = 0x08;
// The count shares a 16-bit word with RecordBit::IdsOnly and must not grow into that bit.
constexpr size_t kMaxIdsPerReply = 1000;

RecordBits ToParts(uint8_t flags)
{
    const RecordBits parts = RecordBits::FromBits(flags) & kWholeRecord;
    return parts.IsEmpty() ? RecordBit::Summary : parts;
}

/// Answers one request for children or siblings, as a stream of records.
class CListStream {
public:
    explicit CListStream(Request& request) : m_request(request), m_view(request.GetView())
    {
        m_start = m_view.Find(request.body.ReadU32());
        const uint8_t limit = request.body.ReadU8();
        const uint8_t flags = request.body.ReadU8();
        // A limit of 0 means no limit. SIZE_MAX needs its own test in Send, where adding one would
        // wrap it to 0.
        m_limit = limit == 0 ? SIZE_MAX : limit;
        m_parts = ToParts(flags);
        m_newOnly = flags & kNewOnly;
    }

    void Send()
    {
        if (m_request.IsMalformed())
            return;
        const bool siblings = m_request.code == Code::GetSiblings;
        if (!siblings && m_start && m_start->kind == Kind::PostBox)
            ForgetMissedChanges(*m_start);
        // An unknown start id leaves m_entries empty, so the answer is the end word alone.
        if (m_start) {
            // One more than fits tells whether more follow.
            const size_t most = m_newOnly || m_limit == SIZE_MAX ? SIZE_MAX : m_limit + 1;
            // Items without news take up no room under the limit, so a new-only request has to
            // look through the whole list.
            const ItemList items =
                siblings ? m_view.GetLaterSiblings(*m_start, most) : m_view.GetChildren(m_start, most);
            if (m_newOnly && CanLeaveOut(siblings ? m_view.GetParent(*m_start) : m_start))
                CollectNew(items);
            else
                Collect(items);
        }

        SendIds(m_idsInFront);
        for (const Entry& entry : m_entries) {
            // A record without any bit of kStreamGoesOn would end the stream for the client, so
            // MoreFollow is added when another entry or ids are still to come.
            RecordBits bits = m_parts | entry.bits;
            if (!bits.HasAny(kStreamGoesOn) && (&entry != &m_entries.back() || !entry.idsBehind.empty()))
                bits.Set(RecordBit::MoreFollow);
            m_request.ReplyRecord(*entry.item, bits);
            SendIds(entry.idsBehind);
        }
        if (m_entries.empty())
            m_request.ReplyEndWord(siblings ? RecordBit::NoMoreSiblings : RecordBit::NoMoreChildren);
        else if (!m_entries.back().idsBehind.empty())
            m_request.ReplyEndWord(RecordBit::NoMoreSiblings);
    }

private:
    struct Entry {
        const StoredItem* item;
        RecordBits bits;
        std::vector<Id> idsBehind;
    };

    /// Elsewhere a list holds kinds on which a client cannot keep ids.
    static bool CanLeaveOut(const StoredItem* parent)
    {
        return parent && (parent->kind == Kind::PostBox || parent->kind == Kind::User);
    }

    /// A list of the discussions as they now stand shows the client whatever changed in the section before.
    void ForgetMissedChanges(const StoredItem& postBox) const
    {
        if (const StoredItem* section = m_view.GetParent(postBox))
            m_request.peer.GetSubscriptions().stale.erase(section->id);
    }

    bool HasRoom() const { return m_entries.size() < m_limit; }

    void Collect(const ItemList& items)
    {
        // Entries are reached by index, since the recursive call can make m_entries reallocate. In
        // a flat list with a limit of 2 and the items A, B and C, A gets HasSiblings and
        // SiblingsFollow, B gets HasSiblings alone, and C is not sent.
        for (size_t i = 0; i < items.size() && HasRoom(); ++i) {
            const size_t own = m_entries.size();
            m_entries.push_back({items[i]});
            if (m_request.code == Code::GetChildrenRecursive) {
                Collect(m_view.GetChildren(items[i]));
                // False when the item has no children or the limit was reached before the first of
                // them.
                m_entries[own].bits.Set(RecordBit::ChildrenFollow, m_entries.size() > own + 1);
            }
            if (i + 1 < items.size())
                AnnounceSibling(m_entries[own]);
        }
    }

    void CollectNew(const ItemList& items)
    {
        // Take items 4 to 7, of which 5 and 7 have news, and a limit of 1: 4 goes to m_idsInFront,
        // 5 becomes an entry, 6 goes behind it, and 7 finds no room. Then 5 keeps HasSiblings
        // without SiblingsFollow and 6 is dropped.
        for (const StoredItem* item : items) {
            if (!m_view.HasNews(*item)) {
                (m_entries.empty() ? m_idsInFront : m_entries.back().idsBehind).push_back(item->id);
                continue;
            }
            if (!m_entries.empty())
                AnnounceSibling(m_entries.back());
            // The ids in between come with the request for the rest.
            if (!HasRoom())
                return m_entries.back().idsBehind.clear();
            m_entries.push_back({item});
        }
    }

    void AnnounceSibling(Entry& entry) const
    {
        entry.bits.Set(RecordBit::HasSiblings);
        entry.bits.Set(RecordBit::SiblingsFollow, HasRoom());
    }

    void SendIds(std::span<const Id> ids) const
    {
        // 2500 ids go out as 1000, 1000 and 500; an empty list sends nothing.
        while (!ids.empty()) {
            const size_t count = std::min(ids.size(), kMaxIdsPerReply);
            CFlat reply;
            reply.WriteU16(static_cast<uint16_t>(static_cast<uint16_t>(RecordBit::IdsOnly) | count));
            WriteIds(reply, ids.first(count));
            m_request.Reply(reply);
            ids = ids.subspan(count);
        }
    }

    Request& m_request;
    CUserView m_view;
    const StoredItem* m_start;
    size_t m_limit;
    RecordBits m_parts;
    bool m_newOnly;
    std::vector<Id> m_idsInFront;
    std::vector<Entry> m_entries;
};

void OnList(Request& request)
{
    CListStream(request).Send();
}

void OnFetchItems(Request& request)
{
    const RecordBits parts = ToParts(request.body.ReadU8());
    const std::vector<Id> ids = ReadIds(request.body, static_cast<uint16_t>(request.body.ReadCompact()));
    if (request.IsMalformed())
        return;

    const CUserView view = request.GetView();
    ItemList items;
    for (const Id id : ids) {
        if (const StoredItem* item = view.Find(id))
            items.push_back(item);
    }

    // An outside user's flag also reads as "more follow", so such a record cannot be the last.
    bool ended = false;
    for (size_t i = 0; i < items.size(); ++i) {
        RecordBits bits = parts;
        bits.Set(RecordBit::HasSiblings, !view.GetLaterSiblings(*items[i]).empty());
        bits.Set(RecordBit::MoreFollow, i + 1 < items.size());
        ended = !request.ReplyRecord(*items[i], bits).HasAny(kStreamGoesOn);
    }
    // Also reached when no id was found, as the loop then never ran.
    if (!ended)
        request.ReplyEndWord(RecordBit::NoMoreSiblings);
}

const CRequestTable kRequests{
    {Code::FetchItems, OnFetchItems, RefuseWithEnd},
    {Code::GetChildren, OnList, RefuseWithEnd},
    {Code::GetSiblings, OnList, RefuseWithEnd},
    {Code::GetChildrenRecursive, OnList, RefuseWithEnd},
};

} // namespace
