/*
 * Turns the replies to a search into a growing list of results. OnSearchReply reads the flags and
 * at most one record from each reply, then appends an entry or ends the search. m_searchJob marks
 * the search that is running; Finish clears it and calls the owner back, whether the search ran
 * out, found nothing or was stopped. The entries belong to m_entries and are linked as siblings
 * under m_container, and the outline model walks those links.
 */
#include "client/view/search_hits.h"

#include "client/base/command_ids.h"
#include "client/base/search_expr.h"
#include "client/view/hit_context.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/item_records.h"
#include "net/flat.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "toolkit/misc/error_box.h"
#include "toolkit/misc/popup_menu.h"

using namespace Command;

namespace {

constexpr int kNoMatches = 61287;
constexpr int kSearching = 61290;

const CStringTable kStrings{
    {kNoMatches, "No matches were found."},
    {kSearching, "Searching..."},
};

// With 20 results the scroll range is updated at the 16th, and Finish accounts for the last four.
constexpr size_t kResultsPerScrollUpdate = 16;
constexpr int32_t kCacheLimit = 0x6400000;

/// A flat list whose entries are all there.
class CHitListModel : public CVoskOutline {
public:
    explicit CHitListModel(CVosk& vosk) : CVoskOutline(vosk, kCacheLimit) {}

    // A null node stands for the top of the list. Entries report no children and no parent, so
    // m_container never shows up in the outline.
    CNodeRef GetFirstChild(const CNodeRef& node) override { return node ? CNodeRef() : GetRoot(); }
    CNodeRef GetNextSibling(const CNodeRef& node) override { return AsItem(node)->GetNextItem(); }
    CNodeRef GetPrevSibling(const CNodeRef& node) override { return AsItem(node)->GetPrevItem(); }
    CNodeRef GetParent(const CNodeRef&) override { return {}; }
};

} // namespace

std::unique_ptr<CHitEntry> CHitEntry::Read(RecordFlags flags, CFlat& reply, CClientConnection& connection)
{
    ItemId parentId = 0;
    std::unique_ptr<CItem> item = UnfoldItem(reply, parentId, flags | RECORD_SUMMARY, connection);
    if (!item)
        return nullptr;

    const ItemType type = item->GetType();
    if (type == ItemType::Section && flags.Has(RecordFlag::WithPostBox)) {
        // These six bytes are not needed here, but must be consumed so that the location text is
        // read from the right place.
        reply.ReadU32();
        reply.ReadU16();
    }
    auto entry = std::make_unique<CHitEntry>(std::move(item), parentId);
    // No location or reference text is read for users and groups.
    if (type == ItemType::User || type == ItemType::Group)
        return entry;

    entry->SetLocationText(reply.ReadString());
    if (type == ItemType::Subject)
        entry->SetReferenceText(static_cast<CPostedItem&>(entry->GetTarget()).GetTitleText());
    else if (type != ItemType::Section)
        entry->SetReferenceText(reply.ReadString());
    return reply.HasFailed() ? nullptr : std::move(entry);
}

CHitEntry::CHitEntry(std::unique_ptr<CItem> item, ItemId parentId) : m_item(std::move(item)), m_parentId(parentId)
{
    SetFirstChild({});
    SetNextSibling({});
    SetLoaded();
}

ReferredItem CHitEntry::GetReferredItem() const
{
    if (m_item->GetType() == ItemType::Attachment)
        return {m_parentId, ItemType::Attachment, m_item->GetId()};
    return {m_item->GetId(), m_item->GetType()};
}

CSearchHits::CSearchHits(CVosk& vosk, CSearchContext& context, std::function<void()> onEnded)
    : CHits(vosk, context), m_searchContext(context), m_onEnded(std::move(onEnded)),
      m_container(std::make_unique<CPostBox>())
{
    m_container->SetFirstChild({});
    AttachModel(std::make_unique<CHitListModel>(vosk));
    AddUpdate(kDelete, [](CCmdUI& ui) { ui.Enable(false); });
}

CSearchHits::~CSearchHits()
{
    ClearResults();
}

void CSearchHits::SetSearchJob(CJob& job)
{
    m_searchJob = &job;
    m_hasNoMatches = false;
    Invalidate();
}

void CSearchHits::ClearResults()
{
    // The outline and the container refer to the entries, so both must let go before the entries
    // are destroyed. A running search is not affected.
    ClearOutline();
    m_container->SetFirstChild({});
    m_entries.clear();
    UpdateScrollRange();
    Invalidate();
}

bool CSearchHits::OnSearchReply(CFlat& reply)
{
    const WeakRef<CSearchHits> self = this;
    const WeakRef<CJob> job = m_searchJob;
    if (!job || !GetVosk())
        return true;

    const auto flags = RecordFlags::FromBits(reply.ReadU16());
    // As the first answer this flag means that nothing was found. Once there are entries, the same
    // flag does not lead here.
    if (flags.Has(RecordFlag::NoMoreSiblings) && m_entries.empty()) {
        OnNoMatches(reply);
        return true;
    }

    if (!reply.HasFailed() && !IsEndWord(flags)) {
        std::unique_ptr<CHitEntry> entry = CHitEntry::Read(flags, reply, GetVosk()->GetConnection());
        // The search may have been stopped during the wait, and another begun.
        if (!self || !job || m_searchJob.Get() != job.Get())
            return true;
        if (entry)
            Append(std::move(entry));
    }
    // Only a readable reply that announces more keeps the search open. A record that yields no
    // entry is passed over and does not end the search by itself.
    if (!reply.HasFailed() && !IsEndWord(flags) && flags.Has(RecordFlag::MoreFollow))
        return false;
    Finish();
    return true;
}

void CSearchHits::OnNoMatches(CFlat& reply)
{
    m_hasNoMatches = true;
    m_searchContext.SetSearchWords({});
    // The search ends before the message box opens, so the bar is usable again by then. No member
    // is touched after the box.
    Finish();
    if (reply.GetReadRemaining() == 0 || reply.ReadU8() == 0)
        return;
    if (const std::string text = reply.ReadString(); !text.empty())
        ShowErrorBox(text);
}

void CSearchHits::Append(std::unique_ptr<CHitEntry> owned)
{
    CHitEntry* const last = m_entries.empty() ? nullptr : m_entries.back().get();
    CHitEntry& entry = *m_entries.emplace_back(std::move(owned));
    entry.SetParent(m_container.get());
    entry.SetPrevSibling(last);
    if (last) {
        last->SetNextSibling(&entry);
        InvalidateBelowRows();
    } else {
        m_container->SetFirstChild(&entry);
        m_searchContext.SetSearchWords(GetLastSearchText());
        BindModel(entry);
        // The first result replaces the "Searching..." message, so everything is redrawn; later
        // ones only need the space below the rows.
        Invalidate();
    }
    if (m_entries.size() % kResultsPerScrollUpdate == 0)
        UpdateScrollRange();
}

void CSearchHits::Finish()
{
    // Cleared before the callback, so that an owner who asks IsSearching from there gets false.
    m_searchJob = nullptr;
    UpdateScrollRange();
    Invalidate();
    m_onEnded();
}

void CSearchHits::Stop()
{
    // Finish clears m_searchJob, so the job is remembered here to be cancelled afterwards. A reply
    // that comes in meanwhile finds no job and is ignored.
    const WeakRef<CJob> job = m_searchJob;
    if (!job)
        return;
    Finish();
    if (GetVosk() && !GetVosk()->IsClosing())
        job->Cancel();
}

int CSearchHits::GetMessageId() const
{
    if (!m_entries.empty())
        return 0;
    if (IsSearching())
        return kSearching;
    return m_hasNoMatches ? kNoMatches : 0;
}

void CSearchHits::OnDraw()
{
    if (const int messageId = GetMessageId())
        DrawListMessage(*this, messageId);
    else
        CHits::OnDraw();
}

void CSearchHits::DrawConnector(const CNodeRef& node, int depth, int x, int rowTop, int rowBottom)
{
    // Calls COutlineView directly and so passes over any drawing of connectors that CHits has.
    COutlineView::DrawConnector(node, depth, x, rowTop, rowBottom);
}

void CSearchHits::ShowContextMenu(CPoint point)
{
    const CReference* const entry = GetCurrentEntry();
    CPopupMenu menu;
    AppendMenuCommand(kGoTo, entry && entry->GetReferredItem().type != ItemType::User, menu);
    AppendMenuCommand(kInfo, entry != nullptr, menu);
    TrackPopupMenuAt(menu, point, *this);
}
