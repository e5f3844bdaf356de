#pragma once

#include "platform/core/geometry.h"
#include "platform/window/handle.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CWnd;
struct MenuItem;

/// A menu bar or a popup menu. Copies share their items, which live as long as any copy; the default one is null.
///
/// The buttons that a maximized MDI child shows in the menu bar are no items, so positions do not depend on them.
class CMenu {
public:
    /// Each lets go of the previous items. A failed load leaves the menu null.
    void CreatePopupMenu();
    bool LoadMenu(UINT resourceId);

    bool IsNull() const { return !m_items; }
    bool operator==(const CMenu&) const = default;
    const std::vector<MenuItem>& GetItems() const;
    /// Null when the item at that position opens no popup.
    CMenu GetSubMenu(int position) const;

    /// In a text, "&" marks the mnemonic and a tab sets off the accelerator's name. A change to a menu that a frame
    /// shows needs CFrameWnd::DrawMenuBar.
    void AppendMenu(UINT id, std::string_view text, bool enabled = true, bool checked = false);
    void AppendSeparator();
    /// A position beyond the end appends.
    void InsertPopup(int position, std::string_view text, const CMenu& popup);
    void RemoveMenu(int position);

    /// Shows the items as they are and pumps until the menu closes. The chosen command has been posted to `owner`
    /// when this returns. Either mouse button chooses.
    void TrackPopupMenu(CPoint screenPoint, const CWnd& owner) const;

private:
    std::shared_ptr<std::vector<MenuItem>> m_items;
};

/// A command, a popup, or, with neither, a separator.
struct MenuItem {
    std::string text;
    UINT id = 0;
    CMenu popup;
    bool enabled = true;
    bool checked = false;
    bool radio = false; ///< Its check mark is a dot.

    bool IsSeparator() const { return id == 0 && popup.IsNull(); }
};

inline constexpr struct MenuSeparator {
} kMenuSeparator;

/// One line of a menu resource.
struct MenuEntry {
    MenuEntry(MenuSeparator) {}
    MenuEntry(const char* label, UINT command) : text(label), id(command) {}
    MenuEntry(const char* label, std::initializer_list<MenuEntry> entries) : text(label), popup(entries) {}

    const char* text = "";
    UINT id = 0;
    std::vector<MenuEntry> popup;
};

/// Makes a menu loadable by id. Defined as a constant beside the code that loads it:
///
///     const CMenuResource kMenu{IDR_VIEWER, {{"&File", {{"&Open\tCtrl+O", ID_OPEN}, kMenuSeparator}}}};
class CMenuResource {
public:
    CMenuResource(UINT id, std::initializer_list<MenuEntry> entries);
    ~CMenuResource();
    CMenuResource(const CMenuResource&) = delete;
    CMenuResource& operator=(const CMenuResource&) = delete;

private:
    UINT m_id;
};
