/*
 * Reads names and texts from tree items by trying their classes in turn, and walks and extends the
 * tree for automation. FindChild asks ahead for missing children with PrefetchChildren, then steps
 * through them with the Vosk's own calls. AddChild runs that same walk to load the list before it
 * posts, then picks out the new item by the id last added. A wait can end with the parent gone or
 * the Vosk closing, so AddChild checks both before it posts.
 */
#include "client/automation/item_access.h"

#include "client/vosk/model/folder.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/section.h"
#include "client/vosk/model/user.h"
#include "client/vosk/model/vosk.h"
#include "client/vosk/protocol/client_connection.h"
#include "platform/core/text.h"

#include <algorithm>

namespace {

constexpr uint8_t kRecordsPerRequest = 60;

constexpr uint16_t kDefaultSectionRights = 0xF1D6;
constexpr SectionRights kCreatorRights = {SectionRight::Read,           SectionRight::Post,   SectionRight::Delete,
                                          SectionRight::BypassPolicies, SectionRight::Manage, SectionRight::See};

void SendFirstSecurity(CClientConnection& connection, ItemId sectionId)
{
    constexpr uint16_t kUserEntries = 1;
    constexpr uint16_t kGroupEntries = 0;
    // The two counts tell how many pairs of id and rights follow, so they must change together
    // with the line that writes the pair.
    CFlat body;
    body.WriteU32(sectionId).WriteU16(kDefaultSectionRights).WriteU16(kUserEntries).WriteU16(kGroupEntries);
    body.WriteU32(connection.GetOwnUser()->GetId()).WriteU16(kCreatorRights.GetBits());
    connection.SendSecurityRequest(body);
}

} // namespace

std::string GetItemName(const CItem& item)
{
    if (const auto* section = dynamic_cast<const CSection*>(&item))
        return section->GetName();
    if (const auto* folder = dynamic_cast<const CFolder*>(&item))
        return folder->GetName();
    if (const auto* file = dynamic_cast<const CFileData*>(&item))
        return file->GetFileName();
    if (const auto* message = dynamic_cast<const CMessage*>(&item))
        return message->GetSubject();
    const auto* user = dynamic_cast<const CUser*>(&item);
    return user ? user->GetName().Format(NameStyle::Default) : std::string();
}

// Tells an item without text from one whose text is empty, since GetItemText gives an empty string
// for both.
bool HasItemText(const CItem& item)
{
    return item.IsMessage() || item.IsDiscussionTop() || item.GetType() == ItemType::Revision;
}

std::string GetItemText(const CItem& item)
{
    if (const auto* message = dynamic_cast<const CMessage*>(&item))
        return message->GetText();
    if (const auto* folder = dynamic_cast<const CFolder*>(&item))
        return folder->GetDescription();
    if (const auto* document = dynamic_cast<const CFileDocument*>(&item))
        return document->GetDescription();
    const auto* revision = dynamic_cast<const CRevision*>(&item);
    return revision ? revision->GetComment() : std::string();
}

void PrefetchChildren(CVosk& vosk, CItem& item, FetchFlags depth, bool wholeDiscussion)
{
    CClientConnection& connection = vosk.GetConnection();
    const CNodeRef held = &item;
    if (item.GetFirstChild() == NODE_UNKNOWN) {
        if (wholeDiscussion)
            connection.getChildrenRecursive(item, kRecordsPerRequest, depth);
        else
            connection.getChildren(item, kRecordsPerRequest, depth);
    }
    // With children A and B loaded and what follows B unknown, A is passed over and the siblings
    // are asked for from B.
    for (CNodeRef child = item.GetFirstChildItem(); child && !vosk.IsClosing(); child = AsItem(child)->GetNextItem()) {
        if (child->GetNextSibling() == NODE_UNKNOWN)
            connection.getSiblings(*AsItem(child), kRecordsPerRequest, depth);
        if (wholeDiscussion)
            PrefetchChildren(vosk, *AsItem(child), depth, true);
    }
}

CNodeRef FindChild(CVosk& vosk, const CNodeRef& parent, const std::function<bool(CItem&)>& isWanted, FetchFlags depth)
{
    if (!parent || vosk.IsClosing())
        return {};
    PrefetchChildren(vosk, *AsItem(parent), depth);
    CNodeRef child = vosk.GetFirstChild(parent);
    while (child && !isWanted(*AsItem(child)))
        child = child ? vosk.GetNextSibling(child) : CNodeRef();
    return child;
}

CNodeRef AddChild(CVosk& vosk, const CNodeRef& parent, const std::function<bool()>& add)
{
    // A list that was still on its way would lack the new item, and yet leave it no place.
    FindChild(vosk, parent, [](CItem&) { return false; });
    // An id left by an earlier posting would otherwise be taken for this one.
    ClearLastAddedItemId();
    if (!parent || vosk.IsClosing() || !add())
        return {};

    const ItemId id = GetLastAddedItemId();
    const CNodeRef added = vosk.FindCachedItem(id);
    // With the parent gone, FindChild gives null at once, even when the item itself was found.
    if (!added || !parent)
        return FindChild(vosk, parent, [id](CItem& child) { return child.GetId() == id; });
    return added;
}

CNodeRef AddChild(CVosk& vosk, const CNodeRef& parent, std::unique_ptr<CItem> item, AddOptions options)
{
    return AddChild(vosk, parent,
                    [&] { return vosk.AddItem(AsItem(parent), std::move(item), options, {}, WaitMode::Wait); });
}

CNodeRef AddSubsection(CVosk& vosk, const CNodeRef& parent, std::string_view name)
{
    auto section = std::make_unique<CSection>();
    section->SetName(name);
    section->SetPolicies(kAllSectionPolicies);
    section->SetRights(kCreatorRights);

    CNodeRef added = AddChild(vosk, parent, std::move(section));
    // The request names the section by its id, so it can only follow the adding.
    if (added && !vosk.IsClosing())
        SendFirstSecurity(vosk.GetConnection(), AsItem(added)->GetId());
    return added;
}

std::vector<std::string> SplitAttachmentPaths(std::string_view files)
{
    std::vector<std::string> paths;
    while (!(files = TrimLeft(files, " ,")).empty()) {
        // The blank is looked for anew in each round: "a,b c,d" gives "a,b" while a blank is left,
        // then "c" and "d".
        const size_t end = files.find(files.find(' ') != files.npos ? ' ' : ',');
        paths.emplace_back(files.substr(0, end));
        // For the last path `end` is npos, which is cut down to what is left.
        files.remove_prefix(std::min(end, files.size()));
    }
    return paths;
}
