/*
 * Answers what one user may see and has not read, computed from the store and the account at each
 * call. Rights belong to sections, so a check on an item climbs through GetParent to its section
 * and evaluates the grants there. GetParent gives the parent as this user sees it, which can
 * differ from the stored one, and the upward walks go through it. HasNews and HasUnreadBelow call
 * each other to search a subtree.
 */
#include "tests/server/store/user_view.h"

#include <algorithm>
#include <optional>

const StoredItem* CUserView::Find(Id id) const
{
    // Marks live in the account, not in the store, and being the user's own they need no check of
    // rights.
    if (const auto mark = m_account.marks.find(id); mark != m_account.marks.end())
        return &mark->second;
    const StoredItem* item = m_store.Find(id);
    return item && IsVisible(*item) ? item : nullptr;
}

Rights CUserView::GetRights(const StoredItem& item) const
{
    const StoredItem* section = GetSection(item);
    return section ? GetSectionRights(*section) : Rights();
}

const StoredItem* CUserView::GetParent(const StoredItem& item) const
{
    // An FYI can have several recipients, so its place depends on who is looking, not on the
    // stored parent.
    if (item.kind == Kind::Fyi)
        return &GetUser();
    // Each participant finds the discussion in the post box of the own Personal section. For
    // others the stored parent holds, and a Personal section gives them no rights.
    if (item.IsPrivate() && std::ranges::count(item.As<MessageData>().participants, m_account.user))
        return &m_store.Get(PostBoxOf(m_account.personalSection));
    return m_store.Find(item.parent);
}

const StoredItem* CUserView::GetSection(const StoredItem& item) const
{
    const StoredItem* above = &item;
    while (above && above->kind != Kind::Section)
        above = GetParent(*above);
    return above;
}

const StoredItem* CUserView::GetTopLevelItem(const StoredItem& item) const
{
    const StoredItem* below = &item;
    while (const StoredItem* parent = GetParent(*below)) {
        if (parent->kind == Kind::PostBox)
            return below;
        below = parent;
    }
    return nullptr;
}

const StoredItem* CUserView::GetDiscussion(const StoredItem& item) const
{
    const StoredItem* above = &item;
    while (above && !above->IsDiscussion())
        above = GetParent(*above);
    return above;
}

std::string CUserView::GetPath(const StoredItem& section) const
{
    const StoredItem* parent = GetParent(section);
    // The root level's name is left out unless the section itself is there: for "Leads" in "Sales"
    // in the root section "Main" this gives "Sales:Leads".
    return parent && GetParent(*parent) ? GetPath(*parent) + ":" + section.title : section.title;
}

ItemList CUserView::GetChildren(const StoredItem* parent, size_t most, const StoredItem* after) const
{
    ItemList children;
    if (parent && parent->kind == Kind::PostBox && !GetRights(*parent).Has(Right::Read))
        return children;
    // Becomes true once `after` has been passed. If `after` is not among the children, the list
    // stays empty.
    bool started = !after;
    if (parent && parent->kind == Kind::User) {
        if (parent->id != m_account.user)
            return children;
        // Marks come before the stored children, so a list that resumes after a mark goes on into
        // all of the latter. A mark is recognized by its address: `after` must point into this
        // account's map.
        for (const auto& [id, mark] : m_account.marks) {
            if (children.size() == most)
                return children;
            if (started)
                children.push_back(&mark);
            started = started || &mark == after;
        }
    }
    for (const Id id : parent ? parent->children : m_store.GetRootSections()) {
        if (children.size() == most)
            break;
        if (!started) {
            started = id == after->id;
            continue;
        }
        const StoredItem& child = m_store.Get(id);
        // Only a section can have grants that differ from its parent's, so only sections are
        // checked one by one.
        if (child.kind != Kind::Section || IsVisible(child))
            children.push_back(&child);
    }
    return children;
}

ItemList CUserView::GetLaterSiblings(const StoredItem& item, size_t most) const
{
    return GetChildren(GetParent(item), most, &item);
}

bool CUserView::HasUnreadBelow(const StoredItem& item) const
{
    // A section's postings are children of its post box. Going there leaves out the subsections,
    // which HasUnreadInSubsections covers.
    const StoredItem& parent = item.kind == Kind::Section ? m_store.Get(PostBoxOf(item.id)) : item;
    return std::ranges::any_of(GetChildren(&parent), [this](const StoredItem* child) { return HasNews(*child); });
}

bool CUserView::HasUnreadInSubsections(const StoredItem& section) const
{
    return std::ranges::any_of(GetChildren(&section), [this](const StoredItem* child) {
        return child->kind == Kind::Section && (HasUnreadBelow(*child) || HasUnreadInSubsections(*child));
    });
}

bool CUserView::HasNews(const StoredItem& item) const
{
    // A mark has news when its target does, and none if the user can no longer see the target.
    if (item.kind == Kind::Mark) {
        const StoredItem* target = Find(item.As<MarkData>().target);
        return target && HasNews(*target);
    }
    return (item.kind != Kind::Section && IsUnread(item)) || HasUnreadBelow(item);
}

uint8_t CUserView::GetTrackBits(const StoredItem& item) const
{
    const StoredItem* mark = m_account.FindMarkOn(item.id);
    // The mask drops whatever else the mark's flags hold; 0 means no mark or no level.
    return mark ? mark->As<MarkData>().flags & kTrackLevelBits : 0;
}

bool CUserView::IsVisible(const StoredItem& item) const
{
    switch (item.kind) {
    case Kind::User:
    case Kind::Group:
        return true;
    case Kind::Fyi:
        return std::ranges::count(item.As<FyiData>().recipients, m_account.user) != 0;
    case Kind::Section:
    case Kind::PostBox:
        return GetRights(item).Has(Right::See);
    case Kind::Attachment:
        // The files of an upgrade belong to no message.
        return item.parent == kNoId || GetRights(item).Has(Right::Read);
    default:
        return GetRights(item).Has(Right::Read);
    }
}

Rights CUserView::GetSectionRights(const StoredItem& section) const
{
    const SectionData& data = section.As<SectionData>();
    // The order of these checks matters. Ownership comes before the administrator's rights, so
    // that not even an administrator gets into another user's Personal section. The user's own
    // entry comes before the groups, even if it grants less than they do.
    if (data.owner != kNoId)
        return data.owner == m_account.user ? kMemberRights : Rights();
    if (IsAdministrator())
        return kAllRights;
    if (const auto own = data.grants.find(m_account.user); own != data.grants.end())
        return own->second;

    // Stays unset without a matching group. A group entry with no rights is still an entry, and
    // keeps the parent's rights from being inherited.
    std::optional<Rights> granted;
    for (const auto& [group, rights] : data.grants) {
        if (m_store.IsMember(m_account.user, group))
            granted = granted.value_or(Rights()) | rights;
    }
    if (granted)
        return *granted;
    const StoredItem* parent = GetParent(section);
    // With See, Read and Post in the parent and See and Read in `inherited`, See and Read remain.
    // A root section without an entry for the user gives nothing.
    return parent ? GetSectionRights(*parent) & data.inherited : Rights();
}
