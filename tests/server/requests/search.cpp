/*
 * Answers two requests: a search over the stored items, and the path of ids that a client needs to
 * reach one item. CSearch reads the criteria in its constructor, filters and sorts in FindHits,
 * and sends one reply per hit, with MoreFollow on all but the last. OnLocate builds its path from
 * the top down through AppendPathTo and falls back on RefuseLocate when there is none. Both look
 * items up in the user's view.
 */
#include "tests/server/request.h"
#include "tests/server/server.h"
#include "tests/server/store/text_query.h"

#include <algorithm>

namespace {

constexpr uint32_t kOrderBySection = 4;
/// In a path: the post box of the section before it.
constexpr Id kPostBoxStep = 0xFFFFFFFF;

/// Answers one search. A section that is named stands for its subsections too.
class CSearch {
public:
    explicit CSearch(Request& request) : m_request(request), m_view(request.GetView())
    {
        // The fields have to be read in this order, and those whose values are dropped are read as
        // well to reach the next. The five kinds come as files, messages, sections, users and
        // bulletins.
        CFlat& body = request.body;
        m_order = body.ReadU32();
        body.ReadU16();
        m_from = body.ReadU32();
        m_to = body.ReadU32();
        m_pattern = body.ReadString();
        for (bool* kind : {&m_files, &m_messages, &m_sections, &m_users, &m_bulletins})
            *kind = body.ReadCompact() != 0;
        m_query = CTextQuery(body.ReadString());
        body.ReadCompact();
        m_authors = ReadIds(body, body.ReadU32());
        for (const Id group : ReadIds(body, body.ReadU32()))
            m_authors.push_back(group);
        m_sectionIds = ReadIds(body, body.ReadU32());
        m_maxHits = body.ReadU32();
    }

    void Send()
    {
        if (m_request.IsMalformed())
            return;
        const ItemList hits = FindHits();
        if (hits.empty())
            return m_request.Reply(CFlat().WriteU16(static_cast<uint16_t>(RecordBit::NoMoreSiblings)).WriteU8(0));
        for (const StoredItem* hit : hits)
            SendHit(*hit, hit != hits.back());
    }

private:
    bool IsWantedKind(const StoredItem& item) const
    {
        switch (item.kind) {
        case Kind::Subject:
        case Kind::Reply:
            return m_messages;
        case Kind::Bulletin:
            return m_bulletins;
        case Kind::Section:
            return m_sections && item.As<SectionData>().owner == kNoId;
        case Kind::User:
            return m_users && item.id != kAnonymousId;
        case Kind::Document:
        case Kind::Attachment:
            return m_files && MatchesPattern(item.title, m_pattern);
        default:
            return false;
        }
    }

    bool IsInWantedSection(const StoredItem& item) const
    {
        // Climbs from the item itself until it meets a named section. The result is null when none
        // was met, which matters only if some were named.
        const StoredItem* above = &item;
        while (above && std::ranges::count(m_sectionIds, above->id) == 0)
            above = m_view.GetParent(*above);
        return m_sectionIds.empty() || above;
    }

    std::string GetText(const StoredItem& item) const
    {
        // A document's contents are searched in its last revision, while title and text come from
        // the document.
        const StoredItem* file = item.kind == Kind::Document ? m_view.GetStore().FindLastRevision(item) : &item;
        const auto* data = std::get_if<FileData>(&file->data);
        return item.title + " " + item.text + " " + (data ? data->contents : "");
    }

    std::string GetLocation(const StoredItem& item) const
    {
        const StoredItem* section = m_view.GetSection(item);
        return section ? m_view.GetPath(*section) : "";
    }

    ItemList FindHits()
    {
        const std::vector<Id> authors = m_view.GetStore().ExpandGroups(m_authors);
        ItemList hits;
        for (const auto& [id, item] : m_view.GetStore().GetItems()) {
            // An end of 0 switches off the period with its start: with m_from 500 and m_to 0, an
            // item posted at 100 passes.
            const bool isInPeriod = m_to == 0 || (item.posted >= m_from && item.posted <= m_to);
            // Emptiness is tested on the list before expansion, so that a named group without
            // members does not turn the filter off.
            const bool isByAuthor = m_authors.empty() || std::ranges::count(authors, item.author) != 0;
            if (isInPeriod && isByAuthor && IsWantedKind(item) && m_view.Find(id) && IsInWantedSection(item) &&
                m_query.Matches(GetText(item)))
                hits.push_back(&item);
        }

        // Newest first; the second sort is stable too, so hits of one section keep that order.
        std::ranges::stable_sort(hits, std::greater(), &StoredItem::posted);
        if (m_order == kOrderBySection)
            std::ranges::stable_sort(hits, {}, [this](const StoredItem* hit) { return GetLocation(*hit); });
        // Cut after sorting, so the hits dropped are those at the end of the chosen order. A
        // maximum of 0 leaves none.
        hits.resize(std::min<size_t>(hits.size(), m_maxHits));
        return hits;
    }

    void SendHit(const StoredItem& item, bool moreFollow) const
    {
        RecordBits bits = RecordBit::Summary;
        bits.Set(RecordBit::MoreFollow, moreFollow);
        CFlat reply;
        WriteRecord(reply, m_view, item, bits);
        // Behind a section come six bytes that clients skip, where a list has two.
        if (item.kind == Kind::Section)
            reply.WriteU32(0);
        // The texts behind the record depend on the kind: none for a user, the location for a
        // section or subject, and the location and discussion title for the rest.
        if (item.kind != Kind::User)
            reply.WriteString(GetLocation(item));
        if (item.kind != Kind::User && item.kind != Kind::Section && item.kind != Kind::Subject) {
            const StoredItem* discussion = m_view.GetDiscussion(item);
            reply.WriteString(discussion && discussion != &item ? discussion->title : "");
        }
        m_request.Reply(reply);
    }

    Request& m_request;
    CUserView m_view;
    uint32_t m_order;
    int64_t m_from, m_to;
    std::string m_pattern;
    bool m_files, m_messages, m_sections, m_users, m_bulletins;
    CTextQuery m_query{""};
    std::vector<Id> m_authors;
    std::vector<Id> m_sectionIds;
    uint32_t m_maxHits;
};

void OnSearch(Request& request)
{
    CSearch(request).Send();
}

/// What a client needs before it can link the item: those above it and their earlier siblings. A short path leaves out
/// the earlier discussions of a post box, which a client can link the discussion without.
void AppendPathTo(const StoredItem& item, const CUserView& view, bool isFull, std::vector<Id>& path)
{
    const StoredItem* parent = view.GetParent(item);
    if (!parent)
        return;
    // The upper levels come first. For reply 32 after reply 31 in discussion 30 of the top section
    // 10, whose post box is its first child, the short path is 10, 0xFFFFFFFF, 30, 31; a full one
    // also lists the discussions before 30, right after the post box.
    AppendPathTo(*parent, view, isFull, path);
    path.push_back(parent->kind == Kind::PostBox ? kPostBoxStep : parent->id);
    if (parent->kind == Kind::PostBox && !isFull)
        return;
    for (const StoredItem* sibling : view.GetChildren(parent)) {
        if (sibling == &item)
            break;
        path.push_back(sibling->id);
    }
}

void RefuseLocate(Request& request, Status status, const std::string&)
{
    // The 0 stands where a found path has its length, which tells the client that a status
    // follows.
    request.Reply(CFlat().WriteCompact(0).WriteU8(static_cast<uint8_t>(status)));
}

void OnLocate(Request& request)
{
    const Id id = request.body.ReadU32();
    request.body.ReadU8();
    if (request.IsMalformed())
        return;

    const CUserView view = request.GetView();
    std::vector<Id> path;
    if (const StoredItem* item = view.Find(id))
        AppendPathTo(*item, view, request.server.AnswersFullPaths(), path);
    if (path.empty())
        return RefuseLocate(request, request.store.Find(id) ? Status::NotAuthorized : Status::NotFound, {});

    CFlat reply = CFlat().WriteCompact(static_cast<int16_t>(path.size()));
    WriteIds(reply, path);
    request.Reply(reply);
}

const CRequestTable kRequests{
    {Code::Search, OnSearch, RefuseWithEnd},
    {Code::Locate, OnLocate, RefuseLocate},
};

} // namespace
