/*
 * Shows the items of a CMenu as Qt actions and reports to a listener what the user does with them.
 * Actions are reused by position, so ShowItems can change a popup while it is open. Submenus are
 * popups of the same kind with the same listener, filled through SetSource in turn.
 */
#include "platform/frames/internal/qt_menu.h"

#include "platform/core/code_page.h"

#include <QPainter>

namespace {

/// The style has only one check mark, so the dot is an icon.
QIcon MakeRadioMark(const QWidget& menu)
{
    constexpr int kSize = 16;
    constexpr qreal kRadius = 2.75;

    // At a pixel ratio of 2 the pixmap has 32 pixels a side, but is still drawn in units of 0 to
    // 16, with the centre at 8.
    QPixmap dot(QSize(kSize, kSize) * menu.devicePixelRatio());
    dot.setDevicePixelRatio(menu.devicePixelRatio());
    QIcon icon;
    for (const auto& [mode, role] :
         {std::pair(QIcon::Normal, QPalette::Text), std::pair(QIcon::Active, QPalette::HighlightedText)}) {
        dot.fill(Qt::transparent);
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(menu.palette().brush(role));
        painter.drawEllipse(QPointF(kSize / 2, kSize / 2), kRadius, kRadius);
        painter.end();
        icon.addPixmap(dot, mode);
    }
    return icon;
}

} // namespace

CQtMenu::CQtMenu(QWidget* parent, MenuListener listener) : QMenu(parent), m_listener(std::move(listener))
{
    connect(this, &QMenu::aboutToShow, this, [this] { m_listener.opening(*this); });
    // By value, as an open menu also hides while it is being destroyed.
    connect(this, &QMenu::aboutToHide, this, [closed = m_listener.closed] { closed(); });
}

void CQtMenu::SetSource(const CMenu& source)
{
    m_source = source;
    // An open popup keeps what it shows, which may be newer than the source.
    if (!isVisible())
        ShowItems(source.GetItems());
}

void CQtMenu::ShowItems(const std::vector<MenuItem>& items)
{
    while (actions().size() > std::ssize(items)) {
        QAction* surplus = actions().last();
        // Shown as an empty item first, which deletes its submenu: that belongs to this menu and
        // would outlive the action.
        ShowItem(*surplus, {});
        delete surplus;
    }
    for (qsizetype position = 0; position < std::ssize(items); ++position)
        ShowItem(GetOrAddAction(position), items[position]);
}

QAction& CQtMenu::GetOrAddAction(qsizetype position)
{
    if (position < actions().size())
        return *actions()[position];

    QAction* action = addAction(QString());
    // The id is read when the signal comes, as the action may stand for another item by then.
    connect(action, &QAction::hovered, this, [this, action] { m_listener.highlighted(action->data().toUInt()); });
    connect(action, &QAction::triggered, this, [this, action] { m_listener.chosen(action->data().toUInt()); });
    return *action;
}

void CQtMenu::ShowItem(QAction& action, const MenuItem& item)
{
    const bool dotted = item.checked && item.radio;
    action.setSeparator(item.IsSeparator());
    action.setText(ToMenuText(item.text));
    action.setData(item.id);
    action.setEnabled(item.enabled);
    action.setCheckable(item.checked && !dotted);
    action.setChecked(item.checked && !dotted);
    action.setIcon(dotted ? MakeRadioMark(*this) : QIcon());

    // The cast holds because the menus set on these actions are made below.
    auto* submenu = static_cast<CQtMenu*>(action.menu());
    if (!item.popup.IsNull()) {
        if (!submenu)
            action.setMenu(submenu = new CQtMenu(this, m_listener));
        submenu->SetSource(item.popup);
    } else if (submenu) {
        // Detached first, so that the action is not left with a submenu being deleted.
        action.setMenu(static_cast<QMenu*>(nullptr));
        delete submenu;
    }
}

QString ToMenuText(std::string_view text)
{
    return QString::fromStdU16String(AnsiToUtf16(text));
}
