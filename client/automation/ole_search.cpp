/*
 * Runs a search over a Vosk's connection and turns its hits into items for automation. AddSearch
 * checks the arguments and calls COleSearchResults::Search, which sends the request and waits
 * while a job collects the records. The job and the caller share the results, so these outlive
 * whichever goes first. Hits are resolved against the Vosk only when ForEachHit is asked for them.
 */
#include "client/automation/ole_search.h"

#include "client/base/search_expr.h"
#include "client/view/hit_resolver.h"
#include "client/view/search_hits.h"
#include "client/view/search_request.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "client/vosk/protocol/client_job.h"
#include "platform/core/text.h"
#include "toolkit/misc/date_parser.h"
#include "toolkit/misc/error_box.h"

namespace {

constexpr int16_t kWithoutMessages = 0x01;
constexpr int16_t kWithoutSections = 0x02;
constexpr int16_t kWithoutUsers = 0x04;

constexpr uint32_t kMaxHits = 500;

/// Collects the replies of a search. Owned by its connection until the last of them.
class COleSearchJob : public CClientJob {
public:
    COleSearchJob(CClientConnection& connection, JobId id, std::shared_ptr<COleSearchResults> results)
        : CClientJob(connection, id, RequestType::Search), m_results(std::move(results))
    {
    }

    void OnReply(CFlat& reply) override;
    void OnEnd(CFlat* end) override { DeleteAndReport(ReadEndCode(end)); }

private:
    std::shared_ptr<COleSearchResults> m_results;
    bool m_isFirstRecord = true;
};

void COleSearchJob::OnReply(CFlat& reply)
{
    const auto flags = RecordFlags::FromBits(reply.ReadU16());
    const bool isFirst = std::exchange(m_isFirstRecord, false);
    std::string message;
    if (IsEndWord(flags)) {
        // Only an end word that comes as the first record can bring a message, announced by a byte
        // other than 0.
        if (isFirst && reply.GetReadRemaining() != 0 && reply.ReadU8() != 0)
            message = reply.ReadString();
    } else if (!reply.HasFailed()) {
        // The record's author may have to be waited for.
        const WeakRef<COleSearchJob> self = this;
        std::unique_ptr<CHitEntry> entry = CHitEntry::Read(flags, reply, GetConnection());
        // The job may be gone after the wait, so no member may be touched before this test.
        if (!self)
            return;
        if (entry)
            m_results->AddSearchHit(std::move(entry));
        if (flags.Has(RecordFlag::MoreFollow) && !reply.HasFailed())
            return;
    }

    // Reached after the last record, an end word or a failed read; only a failed read leaves the
    // job not done. The message is a local, so it can still be shown after Delete.
    if (!reply.HasFailed())
        SetDone();
    Delete();
    if (!message.empty())
        ShowErrorBox(message);
}

CKeptItem Resolve(CVosk& vosk, CHitEntry& entry)
{
    const CItem& hit = entry.GetTarget();
    // A user is copied from the entry, while other kinds are looked up through the Vosk.
    if (const auto* user = dynamic_cast<const CUser*>(&hit))
        return std::make_shared<CUser>(*user);

    const CNodeRef item = GetFirstHitOfItem(vosk, entry);
    // Looking for a section has brought it into the cache.
    if (hit.GetType() == ItemType::Section)
        return vosk.FindCachedItem(hit.GetId());
    if (hit.GetType() != ItemType::Attachment)
        return item;

    // The message is fetched before its attachments are read, and tested again because the fetch
    // may wait.
    if (item.As<CMessage>() && vosk.FetchItem(*AsItem(item)) && item) {
        for (const auto& attachment : item.As<CMessage>()->GetAttachments()) {
            if (attachment->GetId() == hit.GetId())
                return CKeptItem(*attachment, item);
        }
    }
    return {};
}

/// False for a text that is no date. One that sets no limit leaves `time` alone.
bool ParseLimit(const std::string& text, std::optional<int64_t>& time)
{
    if (text.empty() || EqualsNoCase(text, "Anytime"))
        return true;
    const CDateParser date(text);
    // Set even when the text is no date, so a caller has to drop the time on false.
    time = date.GetTime();
    return !date.HasError();
}

} // namespace

std::shared_ptr<COleSearchResults> COleSearchResults::Search(CVosk& vosk, const SearchRequest& query)
{
    const auto results = std::make_shared<COleSearchResults>();
    CClientConnection& connection = vosk.GetConnection();
    CFlat request;
    const JobId id = connection.StartRequest(RequestType::Search, request);
    // The job is added before the request goes out, to be there for the first reply. It deletes
    // itself after the last one, hence the weak reference.
    const WeakRef<COleSearchJob> job = &connection.AddJob<COleSearchJob>(id, results);
    connection.Send(request.WriteBytes(query.Flatten().GetBuffer()));
    return job && job->Wait() ? results : nullptr;
}

void COleSearchResults::ForEachHit(CVosk& vosk, ObjectKind kind,
                                   const std::function<bool(const CKeptItem&)>& visit) const
{
    for (const auto& entry : m_entries) {
        // Tested for each hit, since resolving the one before may have waited. Checking the kind
        // here spares unwanted hits the lookup.
        if (vosk.IsClosing() || !FitsKind(entry->GetTarget(), kind))
            continue;
        if (const CKeptItem item = Resolve(vosk, *entry); item && !visit(item))
            return;
    }
}

COleItems::Ref COleItems::AddSearch(const std::string& text, const std::string& fromDate, const std::string& toDate,
                                    const std::string& files, int16_t flags)
{
    if (!Begin({ObjectKind::Vosk}))
        return nullptr;

    SearchRequest query;
    query.text = text;
    query.filePattern = files;
    query.files = !files.empty();
    query.messages = query.bulletins = !(flags & kWithoutMessages);
    query.sections = !(flags & kWithoutSections);
    query.users = !(flags & kWithoutUsers);
    query.maxHits = kMaxHits;

    SearchRequest::Period period;
    if (!ParseLimit(fromDate, period.from) || !ParseLimit(toDate, period.to))
        return Fail(OleStatus::BadArgument);
    query.period = period;
    const bool isTooBroad = query.messages && !period.from;
    // An empty text needs a from date if messages are searched: with "Anytime" and flags 0 it is
    // refused, with flags 1 it passes this test.
    if (text.empty() ? isTooBroad : CSearchExpr(text).GetError() != SearchStatus::Parsed)
        return Fail(OleStatus::BadArgument);

    std::shared_ptr<COleSearchResults> results = COleSearchResults::Search(*m_vosk, query);
    if (!results)
        return Fail(OleStatus::RequestFailed);
    const Ref search = MakeAutomationObject(ObjectKind::Search, {});
    // From here on ForEachCandidate walks these hits.
    if (search)
        search->m_results = std::move(results);
    return search;
}
