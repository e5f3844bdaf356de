#include "client/vosk/model/fetch_item_job.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/diagnostics.h"

namespace {

// How many records one request asks for.
constexpr uint8_t kSectionLimit = 128;
constexpr uint8_t kDiscussionLimit = 24;
constexpr uint8_t kPostingLimit = 20;

bool IsFetchable(NodeLink link)
{
    return link.IsMarker() && link != NODE_REQUESTED;
}

} // namespace

CNodeRef CVosk::GetPostBox(CItem* section)
{
    const CNodeRef child = GetFirstChild(section);
    return child && AsItem(child)->GetType() == ItemType::PostBox ? child : CNodeRef();
}

CNodeRef CVosk::GetFirstSubsection(CItem* section)
{
    const CNodeRef child = GetFirstChild(section);
    return child && AsItem(child)->IsPostBox() ? GetNextSibling(child) : child;
}

std::unique_ptr<COutlineNode> CVosk::FetchFirstChild(const CNodeRef& node)
{
    if (m_closing)
        return nullptr;

    const CNodeRef parent = node;
    if (!parent) {
        WaitForLink([&] { return m_rootRequested && !GetRootItem(); });
        return nullptr;
    }
    RequestChildren(*AsItem(parent));
    WaitForLink([&] { return parent && parent->GetFirstChild() == NODE_REQUESTED; });
    return nullptr;
}

std::unique_ptr<COutlineNode> CVosk::FetchNextSibling(const CNodeRef& node)
{
    if (m_closing)
        return nullptr;

    const CNodeRef previous = node;
    RequestSiblings(*AsItem(previous));
    WaitForLink([&] { return previous && previous->GetNextSibling() == NODE_REQUESTED; });
    return nullptr;
}

void CVosk::RequestChildren(CItem& item, FetchFlags listFlags, uint8_t limit)
{
    if (item.GetFirstChild() == NODE_REQUESTED || !VT_ASSERT(IsFetchable(item.GetFirstChild())))
        return;

    const auto limitOr = [limit](uint8_t usual) { return limit != 0 ? limit : usual; };
    const ItemType type = item.GetType();
    if (item.IsPostBox() && m_newOnly)
        listFlags.Set(FetchFlag::NewOnly);

    if (type == ItemType::Section)
        m_connection->getChildren(item, limitOr(kSectionLimit), listFlags);
    else if (item.IsPostBox() || type == ItemType::Folder || type == ItemType::FileDocument)
        m_connection->getChildren(item, limitOr(kDiscussionLimit), listFlags);
    else
        m_connection->getChildrenRecursive(item, limitOr(kPostingLimit), listFlags);
}

void CVosk::RequestSiblings(CItem& item, FetchFlags listFlags)
{
    if (item.GetNextSibling() == NODE_REQUESTED || !VT_ASSERT(IsFetchable(item.GetNextSibling())))
        return;

    const ItemType type = item.GetType();
    if (m_newOnly && (type == ItemType::Bulletin || type == ItemType::Folder || type == ItemType::Subject))
        listFlags.Set(FetchFlag::NewOnly);
    const bool amongSections = type == ItemType::PostBox || type == ItemType::Section;
    m_connection->getSiblings(item, amongSections ? kSectionLimit : kPostingLimit, listFlags);
}

void CVosk::BuildFetchRequest(CFlat& request, CItem& item, FetchFlags flags)
{
    VT_ASSERT(flags.Has(FetchFlag::Detail));
    item.SetFetchPending();
    const ItemId ids[] = {item.GetId()};
    const JobId id = m_connection->StartFetchRequest(request, flags, ids);
    m_connection->AddJob<CFetchItemJob>(id, item);
}

void CVosk::RequestItem(CItem& item, FetchFlags flags)
{
    if (item.IsFetchPending() || item.HasFetchFailed())
        return;
    CFlat request;
    BuildFetchRequest(request, item, flags);
    m_connection->Send(request);
}

void CVosk::RequestItemAndChildren(CItem& item, FetchFlags listFlags)
{
    if (!IsFetchable(item.GetFirstChild())) {
        RequestItem(item);
        return;
    }
    if (!item.IsFetchPending() && !item.HasFetchFailed()) {
        CFlat request;
        BuildFetchRequest(request, item, FetchFlag::Detail);
        m_connection->Queue(request);
    }
    RequestChildren(item, listFlags);
}

bool CVosk::FetchItem(CItem& item, FetchFlags flags)
{
    if (item.IsComplete())
        return true;
    if (m_closing)
        return false;

    // Only the job locks the item, so that it can be removed during the wait.
    const WeakRef<CItem> survivor = &item;
    if (item.HasFetchFailed())
        item.ClearLoaded();
    RequestItem(item, flags);

    const auto isSettled = [&] { return !survivor || item.IsComplete() || item.HasFetchFailed(); };
    const auto askAgainIfForgotten = [&] {
        // An update that arrives meanwhile forgets the record, and with it the request.
        if (!isSettled())
            RequestItem(item, flags);
        return isSettled();
    };
    return WaitUntil(askAgainIfForgotten, GetTimeoutMs() * 3 / 4) && survivor && item.IsComplete();
}

void CVosk::SendSearchRequest(const CFlat& query)
{
    m_connection->StartSearch(query);
}

void CVosk::DeleteJobIfPending(JobId id)
{
    m_connection->DeleteJob(id);
}

FileError CVosk::OpenFileItem(const CFileData& item, FileFetch fetch)
{
    return m_connection->FetchFile(item, std::move(fetch));
}
