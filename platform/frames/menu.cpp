/*
 * Holds menus as shared lists of items and builds them from registered resources. A CMenuResource
 * files its entries under an id while it lives, and LoadMenu turns them into new items at each
 * call, so changing one loaded menu leaves the next load as registered. Copies of a CMenu,
 * however, see each other's changes.
 */
#include "platform/frames/menu.h"

#include "platform/core/diagnostics.h"

#include <algorithm>
#include <map>

namespace {

std::map<UINT, std::vector<MenuEntry>>& GetResources()
{
    // Made on first use, so resources defined as constants in other files can register during
    // static initialization in any order.
    static std::map<UINT, std::vector<MenuEntry>> resources;
    return resources;
}

CMenu BuildMenu(const std::vector<MenuEntry>& entries)
{
    CMenu menu;
    menu.CreatePopupMenu();
    for (const MenuEntry& entry : entries) {
        if (entry.popup.empty())
            menu.AppendMenu(entry.id, entry.text);
        else
            menu.InsertPopup(static_cast<int>(menu.GetItems().size()), entry.text, BuildMenu(entry.popup));
    }
    return menu;
}

} // namespace

void CMenu::CreatePopupMenu()
{
    m_items = std::make_shared<std::vector<MenuItem>>();
}

bool CMenu::LoadMenu(UINT resourceId)
{
    const auto resource = GetResources().find(resourceId);
    *this = resource == GetResources().end() ? CMenu() : BuildMenu(resource->second);
    return !IsNull();
}

const std::vector<MenuItem>& CMenu::GetItems() const
{
    static const std::vector<MenuItem> none;
    return m_items ? *m_items : none;
}

CMenu CMenu::GetSubMenu(int position) const
{
    // Any position outside the items gives a null menu, as does any position in a null menu.
    return position >= 0 && position < std::ssize(GetItems()) ? GetItems()[position].popup : CMenu();
}

void CMenu::AppendMenu(UINT id, std::string_view text, bool enabled, bool checked)
{
    if (VT_ASSERT(m_items))
        m_items->push_back({std::string(text), id, {}, enabled, checked});
}

void CMenu::AppendSeparator()
{
    AppendMenu(0, {});
}

void CMenu::InsertPopup(int position, std::string_view text, const CMenu& popup)
{
    // With three items, position 10 becomes 3 and the popup goes to the end.
    if (VT_ASSERT(m_items && !popup.IsNull() && position >= 0))
        m_items->insert(m_items->begin() + std::min<ptrdiff_t>(position, std::ssize(*m_items)),
                        {std::string(text), 0, popup});
}

void CMenu::RemoveMenu(int position)
{
    if (VT_ASSERT(position >= 0 && position < std::ssize(GetItems())))
        m_items->erase(m_items->begin() + position);
}

CMenuResource::CMenuResource(UINT id, std::initializer_list<MenuEntry> entries) : m_id(id)
{
    VT_ASSERT(GetResources().emplace(id, entries).second);
}

CMenuResource::~CMenuResource()
{
    GetResources().erase(m_id);
}
