#pragma once

#include "platform/frames/menu.h"

#include <QMenu>

#include <functional>

class CQtMenu;

/// What happens in a menu and its submenus. These run inside Qt's events, so they must only post.
struct MenuListener {
    std::function<void(UINT command)> chosen;
    std::function<void(CQtMenu& menu)> opening = [](CQtMenu&) {};
    /// With 0 for an item that opens a popup.
    std::function<void(UINT command)> highlighted = [](UINT) {};
    std::function<void()> closed = [] {};
};

/// Shows the items of a popup.
class CQtMenu : public QMenu {
public:
    CQtMenu(QWidget* parent, MenuListener listener);

    const CMenu& GetSource() const { return m_source; }
    void SetSource(const CMenu& source);
    /// Changes the items in place, so it may be open.
    void ShowItems(const std::vector<MenuItem>& items);

private:
    QAction& GetOrAddAction(qsizetype position);
    void ShowItem(QAction& action, const MenuItem& item);

    MenuListener m_listener;
    CMenu m_source;
};

QString ToMenuText(std::string_view text);
