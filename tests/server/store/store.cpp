/*
 * Holds the items in one map by id, and the tree as lists of child ids inside the items. Add
 * numbers an item, inserts it, makes what belongs to it and links it; Remove takes away what lies
 * below before the item itself. GetHolders alone decides which lists an item stands in, from its
 * parent or its audience, so whoever changes either has to Unlink first and Link afterwards. The
 * lists are sorted by kind and id, which FindLastRevision relies on.
 */
#include "tests/server/store/store.h"

#include "platform/core/clock.h"
#include "platform/core/text.h"

#include <algorithm>
#include <utility>

namespace {

constexpr Id kRootSectionId = 3;
constexpr Id kIdsPerDay = 20'000;
constexpr Id kSequencesPerDay = Id{1} << kSequenceBits;

/// A section is followed by its post box, and a discussion by the ids that its marks may take.
Id CountIdsFor(const StoredItem& item)
{
    if (item.kind == Kind::Section)
        return 2;
    return item.IsDiscussion() ? 3 : 1;
}

bool Contains(const std::vector<Id>& ids, Id id)
{
    return std::ranges::find(ids, id) != ids.end();
}

} // namespace

CStore::CStore() : m_nextId(PostBoxOf(kRootSectionId) + 1), m_dayEnd(kIdsPerDay)
{
    Insert(StoredItem::Make(Kind::User, "Anonymous"), kAnonymousId).posted = GetClockTime();
    Insert(StoredItem::Make(Kind::Group, "Everyone"), kEveryoneId).posted = GetClockTime();
}

StoredItem* CStore::Find(Id id)
{
    return const_cast<StoredItem*>(std::as_const(*this).Find(id));
}

const StoredItem* CStore::Find(Id id) const
{
    const auto found = m_items.find(id);
    return found == m_items.end() ? nullptr : &found->second;
}

StoredItem* CStore::Find(Id id, Kind kind)
{
    StoredItem* item = Find(id);
    return item && item->kind == kind ? item : nullptr;
}

Account* CStore::FindAccount(Id user)
{
    return const_cast<Account*>(std::as_const(*this).FindAccount(user));
}

const Account* CStore::FindAccount(Id user) const
{
    const auto found = m_accounts.find(user);
    return found == m_accounts.end() ? nullptr : &found->second;
}

std::vector<Id> CStore::FindUsers(std::string_view lastName, std::string_view firstName) const
{
    std::vector<Id> found;
    for (const auto& [id, account] : m_accounts) {
        const UserData& user = Get(id).As<UserData>();
        if (EqualsNoCase(user.lastName, lastName) && (firstName.empty() || EqualsNoCase(user.firstName, firstName)))
            found.push_back(id);
    }
    return found;
}

bool CStore::IsMember(Id user, Id group) const
{
    const StoredItem* found = Find(group);
    return group == kEveryoneId ||
           (found && found->kind == Kind::Group && Contains(found->As<GroupData>().members, user));
}

std::vector<Id> CStore::ExpandGroups(const std::vector<Id>& ids) const
{
    std::vector<Id> users;
    // Going through the accounts rather than the ids names a user once, in id order, however many
    // of the groups hold that user, and leaves out the anonymous user, who has no account.
    for (const auto& [user, account] : m_accounts) {
        if (std::ranges::any_of(ids, [&](Id id) { return id == account.user || IsMember(account.user, id); }))
            users.push_back(user);
    }
    return users;
}

bool CStore::CanHold(const StoredItem* parent, Kind kind)
{
    if (!parent)
        return kind == Kind::Section;
    switch (kind) {
    case Kind::Section:
        return parent->kind == Kind::Section;
    case Kind::Bulletin:
        return parent->kind == Kind::PostBox;
    case Kind::Folder:
        return parent->kind == Kind::PostBox || parent->kind == Kind::Folder;
    case Kind::Subject:
        return parent->kind == Kind::PostBox || parent->kind == Kind::Folder || parent->kind == Kind::Document;
    case Kind::Reply:
        return parent->IsMessage() || parent->IsDiscussion();
    case Kind::Document:
        return parent->kind == Kind::Folder;
    case Kind::Revision:
        return parent->kind == Kind::Document;
    default:
        return false;
    }
}

StoredItem& CStore::Add(Draft draft)
{
    // The kind is tested first, since SectionData belongs to sections. A Personal section has an
    // owner and so cannot take the root id, even when users are added before any other section.
    const bool isRoot = draft.item.kind == Kind::Section && !Find(kRootSectionId) && m_rootSections.empty() &&
                        draft.item.As<SectionData>().owner == kNoId;
    const Id id = isRoot ? kRootSectionId : NewIds(CountIdsFor(draft.item));
    StoredItem& item = Insert(std::move(draft.item), id);

    if (item.kind == Kind::Section) {
        AddPostBox(item);
    } else if (item.kind == Kind::User) {
        OpenAccount(item);
    } else if (item.kind == Kind::Revision) {
        // Runs before Link, so the last revision found is the one before this; a document's first
        // gets 1.
        const StoredItem* last = FindLastRevision(Get(item.parent));
        item.As<FileData>().revision = static_cast<uint16_t>(last ? last->As<FileData>().revision + 1 : 1);
    }
    Link(item);

    // Comes last because a revision goes through Add again and looks up its document there.
    for (StoredItem& file : draft.files)
        AddFile(std::move(file), item);
    return item;
}

bool CStore::CanRemove(const StoredItem& item) const
{
    switch (item.kind) {
    case Kind::PostBox:
    case Kind::Attachment:
        return false;
    case Kind::Section:
        return item.As<SectionData>().owner == kNoId && m_rootSections != std::vector{item.id};
    case Kind::Revision:
        // The newest revision stays, so a document is not left without one.
        return FindLastRevision(Get(item.parent)) != &item;
    default:
        return item.id > kEveryoneId;
    }
}

void CStore::Remove(Id id)
{
    StoredItem& item = Get(id);
    if (const Account* account = FindAccount(id)) {
        // Others may share these discussions and FYIs, so the user is withdrawn instead of the
        // items removed. This has to precede the removal of the account, which GetHolders looks
        // up. Both loops run over copies, as Withdraw edits the lists.
        for (const Id shared : std::vector(Get(PostBoxOf(account->personalSection)).children)) {
            if (Get(shared).IsPrivate())
                Withdraw(Get(shared), id);
        }
        for (const Id fyi : std::vector(item.children))
            Withdraw(Get(fyi), id);
        Remove(account->personalSection);
        m_accounts.erase(id);
    }
    while (!item.children.empty())
        Remove(item.children.back());
    if (item.IsMessage()) {
        // Attachments stand in no child list, so the loop above does not reach them.
        for (const Id attachment : item.As<MessageData>().attachments)
            m_items.erase(attachment);
    }
    Unlink(item);
    m_items.erase(id);
}

void CStore::Move(StoredItem& item, Id newParent)
{
    Unlink(item);
    item.parent = newParent;
    Link(item);
}

void CStore::Deliver(StoredItem& item, Id user)
{
    if (Contains(GetAudience(item), user))
        return;
    Unlink(item);
    GetAudience(item).push_back(user);
    Link(item);
}

void CStore::Withdraw(StoredItem& item, Id user)
{
    std::vector<Id>& audience = GetAudience(item);
    if (audience == std::vector{user})
        return Remove(item.id);
    Unlink(item);
    std::erase(audience, user);
    // The old parent may be the leaving user's own post box. With participants {david, ann},
    // withdrawing david moves the parent to ann's; the list is not empty here, as a sole
    // participant was handled above.
    if (item.IsPrivate())
        item.parent = PostBoxOf(m_accounts.at(audience.front()).personalSection);
    Link(item);
}

Id CStore::NewIds(Id count)
{
    // Ids handed out together have to lie in one day. At sequence 19,999 a section's 2 ids would
    // reach 20,001, over the limit of 20,000, so both come from the next day; at 19,998 they still
    // fit.
    if (m_nextId % kSequencesPerDay + count > m_dayEnd)
        BeginDay();
    return std::exchange(m_nextId, m_nextId + count);
}

void CStore::BeginDay()
{
    m_nextId = ((m_nextId >> kSequenceBits) + 1) << kSequenceBits;
    m_dayEnd = kIdsPerDay;
}

bool CStore::NumberFrom(Id next)
{
    if (next < m_nextId)
        return false;
    m_nextId = next;
    // Gives up the usual limit of 20,000 a day until BeginDay restores it.
    m_dayEnd = kSequencesPerDay;
    return true;
}

const StoredItem* CStore::FindLastRevision(const StoredItem& document) const
{
    // Revisions sort after every other kind.
    const StoredItem* last = document.children.empty() ? nullptr : &Get(document.children.back());
    return last && last->kind == Kind::Revision ? last : nullptr;
}

size_t CStore::CountItemsBelow(const StoredItem& item) const
{
    // Goes straight to the post box, so subsections are not counted.
    if (item.kind == Kind::Section)
        return CountItemsBelow(Get(PostBoxOf(item.id)));
    size_t count = 0;
    for (const Id id : item.children) {
        const StoredItem& child = Get(id);
        // A document adds nothing itself, as its revisions are counted: a folder with one document
        // of two revisions gives 2 below the folder, and 3 below a post box that holds just this
        // folder.
        count += CountItemsBelow(child) + (child.kind == Kind::Document ? 0 : 1);
    }
    return count;
}

size_t CStore::CountSections() const
{
    // The const in the pair matches the map's own entry type; without it every entry would be
    // copied for the call.
    return static_cast<size_t>(std::ranges::count_if(m_items, [](const std::pair<const Id, StoredItem>& entry) {
        return entry.second.kind == Kind::Section && entry.second.As<SectionData>().owner == kNoId;
    }));
}

StoredItem& CStore::Insert(StoredItem item, Id id)
{
    item.id = id;
    // emplace keeps an existing entry, so the id has to be unused.
    return m_items.emplace(id, std::move(item)).first->second;
}

void CStore::AddFile(StoredItem file, StoredItem& owner)
{
    file.parent = owner.id;
    file.author = owner.author;
    file.posted = owner.posted;
    if (file.kind == Kind::Revision)
        Add({std::move(file)});
    else
        owner.As<MessageData>().attachments.push_back(Insert(std::move(file), NewIds()).id);
}

void CStore::AddPostBox(const StoredItem& section)
{
    Link(Insert({.kind = Kind::PostBox, .parent = section.id, .posted = section.posted}, PostBoxOf(section.id)));
}

void CStore::OpenAccount(StoredItem& user)
{
    const UserData& data = user.As<UserData>();
    // Trim covers a user with one name missing, where the joining space would be left at an end.
    user.title = Trim(data.firstName + " " + data.lastName);

    StoredItem personal = StoredItem::Make(Kind::Section, "Personal section of " + user.title);
    personal.author = user.id;
    personal.posted = user.posted;
    personal.As<SectionData>().owner = user.id;
    personal.As<SectionData>().policies = {};

    Account& account = m_accounts[user.id];
    account.user = user.id;
    account.personalSection = Add({std::move(personal)}).id;
}

std::vector<std::vector<Id>*> CStore::GetHolders(const StoredItem& item)
{
    std::vector<std::vector<Id>*> holders;
    // Private items and FYIs are tested before the parent, as they stand in one list for each
    // participant or recipient. A Personal section falls through to an empty result: it is reached
    // through its account instead.
    if (item.IsPrivate()) {
        for (const Id user : item.As<MessageData>().participants)
            holders.push_back(&Get(PostBoxOf(m_accounts.at(user).personalSection)).children);
    } else if (item.kind == Kind::Fyi) {
        for (const Id user : item.As<FyiData>().recipients)
            holders.push_back(&Get(user).children);
    } else if (item.parent != kNoId) {
        holders.push_back(&Get(item.parent).children);
    } else if (item.kind == Kind::Section && item.As<SectionData>().owner == kNoId) {
        holders.push_back(&m_rootSections);
    }
    return holders;
}

void CStore::Link(const StoredItem& item)
{
    // The order looks the item up by id, so it has to be inserted before it is linked.
    const auto order = [this](Id id) { return std::pair(Get(id).kind, id); };
    for (std::vector<Id>* list : GetHolders(item))
        list->insert(std::ranges::lower_bound(*list, order(item.id), {}, order), item.id);
}

void CStore::Unlink(const StoredItem& item)
{
    for (std::vector<Id>* list : GetHolders(item))
        std::erase(*list, item.id);
}

std::vector<Id>& CStore::GetAudience(StoredItem& item)
{
    return item.kind == Kind::Fyi ? item.As<FyiData>().recipients : item.As<MessageData>().participants;
}
