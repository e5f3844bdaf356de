/*
 * Shows the frame's menu as a Qt menu bar, with one popup for each title, and sends the user's
 * choices back as posted messages. Refresh matches titles and popups by their position. The
 * keyboard stays with the frame: PreTranslateMessage takes the keys while a title is highlighted,
 * until Open hands over to Qt's own menu handling. The widgets can go before this object does, so
 * the public methods ask IsAlive before they touch them.
 */
#include "platform/frames/internal/menu_bar.h"

#include "platform/core/code_page.h"
#include "platform/frames/frame_wnd.h"
#include "platform/frames/internal/caption_parts.h"
#include "platform/frames/internal/qt_menu.h"
#include "platform/frames/internal/system_menu.h"
#include "platform/window/internal/hosting.h"
#include "platform/window/internal/surface.h"
#include "platform/window/metrics.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

constexpr int kTitlePadding = 6;

/// Keeps the bar from taking Qt's focus for the keyboard, which is ours, and fits it into its fixed height.
class CMenuBarStyle : public QProxyStyle {
public:
    CMenuBarStyle() : QProxyStyle(QStringLiteral("Windows")) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override
    {
        return hint == SH_MenuBar_AltKeyNavigation ? 0 : QProxyStyle::styleHint(hint, option, widget, result);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return metric == PM_MenuBarPanelWidth ? 0 : QProxyStyle::pixelMetric(metric, option, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuBarItem || !item)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        // A text 40 wide gets 6 on either side and so 52. A title with an icon, such as the system
        // menu's, has a fixed width.
        return {item->icon.isNull() ? size.width() + 2 * kTitlePadding : GetSystemMetrics(SM_CXSIZE),
                GetSystemMetrics(SM_CYMENU)};
    }
};

class CQtMenuBar : public QMenuBar {
public:
    explicit CQtMenuBar(HWND frame) : m_frame(frame)
    {
        // Keeps the bar inside the window on platforms that have a menu bar of their own.
        setNativeMenuBar(false);
        setAutoFillBackground(true);
        auto* style = new CMenuBarStyle;
        // setStyle does not take ownership, so the bar is made the parent that deletes the style.
        style->setParent(this);
        setStyle(style);
    }

    QAction* GetHighlight() const { return m_highlight; }

    void SetHighlight(QAction* title)
    {
        m_highlight = title;
        update();
    }

    void MoveHighlight(int step)
    {
        QList<QAction*> titles = actions();
        titles.removeIf([](const QAction* title) { return !title->isVisible(); });
        // Adding the size twice keeps the sum from going negative. With no highlight indexOf gives
        // -1, and a step of -1 makes that -2, which a single title needs 2 to make up for. From
        // title 0 of 3, a step to the left gives (0 - 1 + 6) % 3 = 2.
        if (!titles.isEmpty())
            SetHighlight(titles[(titles.indexOf(m_highlight.data()) + step + 2 * titles.size()) % titles.size()]);
    }

    void Open(QAction& title)
    {
        SetHighlight(nullptr);
        // This also opens the popup. Its first item is then selected, so that the arrow keys have
        // a place to start from.
        setActiveAction(&title);
        if (QMenu* popup = title.menu(); !popup->actions().isEmpty())
            popup->setActiveAction(popup->actions().first());
    }

private:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        QMenuBar::initStyleOption(option, action);
        // Only drawn as selected: Qt itself knows of no active title, and so leaves the keyboard
        // alone.
        if (action == m_highlight)
            option->state |= QStyle::State_Selected | QStyle::State_HasFocus;
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        SetHighlight(nullptr);
        QMenuBar::mousePressEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QMenuBar::mouseDoubleClickEvent(event);
        const QPoint point = event->globalPosition().toPoint();
        // Sent in screen coordinates, as the frame expects of a message about its nonclient area.
        if (event->button() == Qt::LeftButton)
            PostMessage(m_frame, WM_NCLBUTTONDBLCLK, HTMENU, PackPoint({point.x(), point.y()}));
    }

    HWND m_frame;
    QPointer<QAction> m_highlight;
};

class CCaptionButton : public QAbstractButton {
public:
    CCaptionButton(HWND frame, UINT command) : m_command(command)
    {
        setFixedSize(kCaptionButton.cx, kCaptionButton.cy);
        setFocusPolicy(Qt::NoFocus);
        // Posted, so that the click is over before the frame carries out a command that may remove
        // the button.
        connect(this, &QAbstractButton::clicked, this, [frame, command] { PostMessage(frame, WM_COMMAND, command); });
    }

private:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        DrawCaptionButton(painter, rect(), m_command, isDown());
    }

    UINT m_command;
};

QWidget* MakeChildButtons(HWND frame)
{
    constexpr int kGap = 2;
    // Centres the buttons: a bar of 20 and buttons of 14 leave 3 above and below.
    const int above = (GetSystemMetrics(SM_CYMENU) - kCaptionButton.cy) / 2;
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, above, kGap, above);
    row->setSpacing(0);
    row->addWidget(new CCaptionButton(frame, SC_MINIMIZE));
    row->addWidget(new CCaptionButton(frame, SC_RESTORE));
    row->addSpacing(kGap);
    row->addWidget(new CCaptionButton(frame, SC_CLOSE));
    return buttons;
}

void UpdatePopup(HWND window, const QPointer<CQtMenu>& popup)
{
    // Runs from a posted call, by which time the frame or the popup may be gone.
    auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(window));
    if (!frame || !popup)
        return;
    const std::vector<MenuItem> items = frame->GetUpdatedItems(popup->GetSource());
    // Tested again, because the program's update handlers have run in between and may have
    // destroyed the popup.
    if (popup)
        popup->ShowItems(items);
}

MenuListener ListenFor(HWND frame)
{
    const auto opening = [frame](CQtMenu& menu) {
        PostCall(frame, [frame, popup = QPointer<CQtMenu>(&menu)] { UpdatePopup(frame, popup); });
    };
    return {
        .chosen = [frame](UINT command) { PostMessage(frame, WM_COMMAND, command); },
        .opening = opening,
        .highlighted = [frame](UINT command) { PostMessage(frame, WM_SETMESSAGESTRING, command); },
        .closed = [frame] { PostMessage(frame, WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE); },
    };
}

bool HasMnemonic(std::string_view text, char character)
{
    const size_t mark = text.find('&');
    // "E&xit" answers to x and X; a mark at the very end answers to nothing.
    return mark != std::string_view::npos && mark + 1 < text.size() &&
           AnsiUpper(text[mark + 1]) == AnsiUpper(character);
}

bool IsMousePress(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_NCLBUTTONDOWN;
}

} // namespace

/// All but the bar are its children, and all go with the frame's window.
struct CMenuBar::Widgets {
    // Turns null when the bar is destroyed. The plain pointers below are good only as long as this
    // one is.
    QPointer<CQtMenuBar> bar;
    CQtMenu* systemMenu = nullptr;
    QWidget* childButtons = nullptr;
    std::vector<CQtMenu*> popups;
};

CMenuBar::CMenuBar(CFrameWnd& frame) : m_frame(frame), m_widgets(std::make_unique<Widgets>())
{
    const HWND window = frame.GetSafeHwnd();
    EnsureApplication();
    auto* bar = new CQtMenuBar(window);
    m_widgets->bar = bar;
    m_widgets->systemMenu = new CQtMenu(bar, ListenFor(window));
    m_widgets->systemMenu->SetSource(MakeSystemMenu());
    // Added before any popup of the frame's menu, so it stays at the left end.
    bar->addMenu(m_widgets->systemMenu);
    m_widgets->childButtons = MakeChildButtons(window);
    bar->setCornerWidget(m_widgets->childButtons);
    ShowChildButtons(nullptr);
    SetTopStrip(window, bar, GetSystemMetrics(SM_CYMENU));
}

CMenuBar::~CMenuBar() = default;

bool CMenuBar::IsAlive() const
{
    return !m_widgets->bar.isNull();
}

void CMenuBar::Refresh()
{
    if (!IsAlive())
        return;

    const CMenu menu = m_frame.GetShownMenu();
    const std::vector<MenuItem>& titles = menu.GetItems();
    std::vector<CQtMenu*>& popups = m_widgets->popups;
    // Popups are added but never removed. With 5 popups and 3 titles, the last two get an empty
    // item below and become invisible.
    while (popups.size() < titles.size())
        m_widgets->bar->addMenu(popups.emplace_back(new CQtMenu(m_widgets->bar, ListenFor(m_frame.GetSafeHwnd()))));

    for (size_t i = 0; i < popups.size(); ++i) {
        const MenuItem title = i < titles.size() ? titles[i] : MenuItem{};
        // A popup whose menu stays the same may remain open. Otherwise it has to be hidden before
        // SetSource, which refills only a popup that is not visible.
        if (popups[i]->GetSource() != title.popup) {
            EndHighlight();
            popups[i]->hide();
        }
        popups[i]->setTitle(ToMenuText(title.text));
        popups[i]->SetSource(title.popup);
        popups[i]->menuAction()->setVisible(!title.popup.IsNull());
    }
}

void CMenuBar::ShowChildButtons(const CWnd* child)
{
    if (!IsAlive())
        return;
    if (child)
        m_widgets->systemMenu->setIcon(GetCaptionIcon(*child));
    else
        m_widgets->systemMenu->hide();
    m_widgets->systemMenu->menuAction()->setVisible(child != nullptr);
    m_widgets->childButtons->setVisible(child != nullptr);
}

void CMenuBar::OpenByMnemonic(char character)
{
    const CMenu menu = m_frame.GetShownMenu();
    // The menu may have changed since the last Refresh, so neither count alone is a safe limit.
    // The first title that fits wins.
    for (size_t i = 0; IsAlive() && i < std::min(menu.GetItems().size(), m_widgets->popups.size()); ++i) {
        if (HasMnemonic(menu.GetItems()[i].text, character))
            return m_widgets->bar->Open(*m_widgets->popups[i]->menuAction());
    }
    MessageBeep();
}

void CMenuBar::OpenSystemMenu()
{
    if (IsAlive())
        m_widgets->bar->Open(*m_widgets->systemMenu->menuAction());
}

void CMenuBar::ToggleHighlight()
{
    if (!IsAlive() || m_frame.GetShownMenu().GetItems().empty())
        return;
    m_widgets->bar->SetHighlight(m_widgets->bar->GetHighlight() ? nullptr : m_widgets->popups.front()->menuAction());
}

void CMenuBar::EndHighlight()
{
    if (IsAlive())
        m_widgets->bar->SetHighlight(nullptr);
}

bool CMenuBar::PreTranslateMessage(const MSG& message)
{
    if (!IsAlive() || !m_widgets->bar->GetHighlight())
        return false;
    // The press itself is not held back and still reaches the window under the mouse.
    if (IsMousePress(message.message))
        EndHighlight();
    if (message.message != WM_KEYDOWN)
        return false;
    OnHighlightKey(static_cast<UINT>(message.wParam));
    // All key presses are taken, even those without a meaning here, so that none reaches the
    // window with the focus.
    return true;
}

void CMenuBar::OnHighlightKey(UINT key)
{
    // The caller has made sure that the bar exists and a title is highlighted.
    CQtMenuBar& bar = *m_widgets->bar;
    switch (key) {
    case VK_LEFT:
        return bar.MoveHighlight(-1);
    case VK_RIGHT:
        return bar.MoveHighlight(1);
    case VK_UP:
    case VK_DOWN:
    case VK_RETURN:
        return bar.Open(*bar.GetHighlight());
    case VK_ESCAPE:
        return EndHighlight();
    default:
        // The key codes of letters and digits equal their capital ASCII characters, so they can be
        // cast. Without a match the highlight stays.
        if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
            OpenByMnemonic(static_cast<char>(key));
    }
}
