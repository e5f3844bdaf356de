/*
 * Shows Markdown pages in one window that WinHelp creates at the first command that needs it and
 * then reuses. Pages and search results alike become Markdown text that Go adds to a history and
 * Display renders from its last entry, so Back works the same for both. The contents page doubles
 * as the fallback for unknown names and contexts.
 */
#include "platform/window/help.h"

#include "platform/core/code_page.h"
#include "platform/drawing/internal/qt_bridge.h"
#include "platform/system/paths.h"
#include "platform/window/internal/queue.h"
#include "platform/window/internal/surface.h"
#include "platform/window/window.h"
#include "platform/window/window_class.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QSize kWindowSize(620, 520);
constexpr int kTextPixels = 14;
constexpr int kPageMargin = 14;
constexpr int kParagraphGap = 6;
constexpr int kHeadingGap = 12;
constexpr char kContentsPage[] = "index.md";
constexpr char kHelpOnHelpPage[] = "using-help.md";

// The name is the file's name, which links use as their target. Contexts are kept as decimal text,
// just as the page writes them.
struct HelpPage {
    QString name;
    QString title;
    QString text;
    QStringList contexts;
};

std::vector<HelpPage> LoadPages()
{
    const QRegularExpression contextsComment("<!--\\s*contexts:([^>]*)-->");
    const QRegularExpression heading("^# +(.+)$", QRegularExpression::MultilineOption);
    const QDir directory(QFile::decodeName(JoinPath(GetProgramDirectory(), "help").c_str()));
    std::vector<HelpPage> pages;
    for (const QString& name : directory.entryList({"*.md"}, QDir::Files)) {
        QFile file(directory.filePath(name));
        // A page that cannot be read is left out; the others still load.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString text = QString::fromUtf8(file.readAll());
        // From "contexts: 80 1083" come "80" and "1083". A page without the comment gets a single
        // empty string, which no number equals.
        const QStringList contexts = contextsComment.match(text).captured(1).simplified().split(' ');
        // Removed once read, so that the numbers are not found by a search.
        text.remove(contextsComment);
        pages.push_back({name, heading.match(text).captured(1), text, contexts});
    }
    // This order is also that of the lists of topics, and it decides which page wins when two name
    // the same context.
    std::ranges::sort(pages, {}, &HelpPage::title);
    return pages;
}

/// The icon of the window to which the active one belongs, which is the program's own: help speaks for the program.
QImage GetProgramIcon()
{
    const CWnd* window = CWnd::GetActiveWindow();
    for (const CWnd* owner = window; owner; owner = owner->GetParent())
        window = owner;
    const WNDCLASS* const windowClass = window ? GetClassInfo(window->GetClassName()) : nullptr;
    return windowClass && windowClass->icon != 0 ? GetIconImage(windowClass->icon) : QImage();
}

class CHelpWindow : public QWidget {
public:
    explicit CHelpWindow(std::vector<HelpPage> pages) : m_pages(std::move(pages))
    {
        setWindowTitle("Vantrell Help");
        resize(kWindowSize);
        QFont font = m_view->font();
        font.setPixelSize(kTextPixels);
        m_view->setFont(font);
        // The browser must not load links by itself: they name pages held in memory, which
        // ShowPage finds.
        m_view->setOpenLinks(false);
        m_view->document()->setDocumentMargin(kPageMargin);

        auto* const contents = new QPushButton("&Contents");
        auto* const label = new QLabel("&Search:");
        label->setBuddy(m_search);
        auto* const bar = new QHBoxLayout;
        for (QWidget* const widget : std::initializer_list<QWidget*>{contents, m_back, label, m_search})
            bar->addWidget(widget);
        auto* const layout = new QVBoxLayout(this);
        layout->addLayout(bar);
        layout->addWidget(m_view);

        connect(contents, &QPushButton::clicked, this, [this] { ShowPage(kContentsPage); });
        connect(m_back, &QPushButton::clicked, this, [this] { GoBack(); });
        // This signal comes from typing and not from clear(), so emptying the field in ShowPage
        // does not start a search.
        connect(m_search, &QLineEdit::textEdited, this, [this] { ShowMatches(); });
        connect(m_view, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { ShowPage(link.path()); });
        connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    }

    // The contents can be shown even without index.md, as the list of titles alone. This also ends
    // the recursion, since a call for the contents does not reach the fallback.
    void ShowPage(const QString& name)
    {
        const auto page = std::ranges::find(m_pages, name, &HelpPage::name);
        QString text = page == m_pages.end() ? QString() : page->text;
        if (name == kContentsPage)
            text += ListPagesWith({});
        else if (page == m_pages.end())
            return ShowPage(kContentsPage);
        m_search->clear();
        // The next search then adds its own step to the history and does not replace this page.
        m_showingMatches = false;
        Go(text);
        m_view->setFocus();
    }

    void ShowContext(unsigned context)
    {
        // Whole numbers are compared as text: 80 finds "80" but neither "1083" nor "080".
        const auto page = std::ranges::find_if(
            m_pages, [&](const HelpPage& candidate) { return candidate.contexts.contains(QString::number(context)); });
        ShowPage(page == m_pages.end() ? kContentsPage : page->name);
    }

    void BeginSearch()
    {
        m_search->clear();
        // With the field empty, this lists every topic until the first word is typed.
        ShowMatches();
        m_search->setFocus();
    }

    QString GetText() const { return m_view->toPlainText(); }

protected:
    /// F1 here asks how help itself is used.
    void keyPressEvent(QKeyEvent* event) override
    {
        // Arrives here when the child with the focus has not used the key itself.
        if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier)
            return ShowPage(kHelpOnHelpPage);
        QWidget::keyPressEvent(event);
    }

private:
    // A page must hold all the words, in any order and as parts of longer words: "pri set" finds
    // "Printer settings". No words at all match every page, which is how the contents get their
    // full list.
    QString ListPagesWith(const QStringList& words) const
    {
        QString list;
        for (const HelpPage& page : m_pages) {
            const auto occurs = [&](const QString& word) { return page.text.contains(word, Qt::CaseInsensitive); };
            if (page.name != kContentsPage && std::ranges::all_of(words, occurs))
                list += "\n- [" + page.title + "](" + page.name + ")";
        }
        return list;
    }

    void ShowMatches()
    {
        const QString list = ListPagesWith(m_search->text().split(' ', Qt::SkipEmptyParts));
        // One search is one step back, however many keys it took.
        if (m_showingMatches)
            m_history.removeLast();
        m_showingMatches = true;
        Go("# Search\n" + (list.isEmpty() ? "\nNo topic holds these words." : list));
    }

    void Go(const QString& text)
    {
        // Showing the same text again adds no step, as Back would then seem to do nothing.
        if (m_history.isEmpty() || m_history.last() != text)
            m_history.append(text);
        Display();
    }

    // Needs two entries at least, which Display ensures by disabling the button when there are
    // fewer.
    void GoBack()
    {
        m_history.removeLast();
        // Even if this leads back to a list of matches, a new search must add to the history and
        // not remove that entry.
        m_showingMatches = false;
        Display();
    }

    void Display()
    {
        m_view->setMarkdown(m_history.last());
        // Setting the Markdown builds the document afresh, so the margins have to be set again
        // each time. Starting from the block's own format keeps its heading level and the rest.
        for (QTextBlock block = m_view->document()->begin(); block.isValid(); block = block.next()) {
            QTextBlockFormat format = block.blockFormat();
            // Plain text has level 0 and the page title level 1, so neither gets a gap above; a
            // level 2 heading gets 12 pixels.
            format.setTopMargin(format.headingLevel() > 1 ? kHeadingGap : 0);
            format.setBottomMargin(kParagraphGap);
            QTextCursor(block).setBlockFormat(format);
        }
        m_back->setEnabled(m_history.size() > 1);
    }

    std::vector<HelpPage> m_pages;
    // Holds the Markdown itself rather than page names; the last entry is the one on show.
    QStringList m_history;
    bool m_showingMatches = false;
    QPushButton* m_back = new QPushButton("&Back");
    QLineEdit* m_search = new QLineEdit;
    QTextBrowser* m_view = new QTextBrowser;
};

/// Made on first use; closing only hides it.
constinit CHelpWindow* g_helpWindow = nullptr;

} // namespace

bool WinHelp(HelpCommand command, unsigned context)
{
    if (command == HELP_QUIT) {
        // At exit the display counts as closed, and the widget is then left alone.
        if (g_helpWindow && IsDisplayOpen())
            g_helpWindow->hide();
        return true;
    }
    if (!g_helpWindow) {
        std::vector<HelpPage> pages = LoadPages();
        // Nothing has been created yet, so a program without help pages does not open the display
        // for this, and the next call looks for them again.
        if (pages.empty())
            return false;
        EnsureApplication();
        g_helpWindow = new CHelpWindow(std::move(pages));
    }

    if (command == HELP_CONTEXT)
        g_helpWindow->ShowContext(context);
    else if (command == HELP_PARTIALKEY)
        g_helpWindow->BeginSearch();
    else
        g_helpWindow->ShowPage(command == HELP_HELPONHELP ? kHelpOnHelpPage : kContentsPage);
    // Tried at each call until an icon is found, as the first call may come while no window is
    // active.
    if (g_helpWindow->windowIcon().isNull())
        if (const QImage icon = GetProgramIcon(); !icon.isNull())
            g_helpWindow->setWindowIcon(QPixmap::fromImage(icon));
    // Showing a minimized window would leave it minimized.
    g_helpWindow->setWindowState(g_helpWindow->windowState() & ~Qt::WindowMinimized);
    g_helpWindow->show();
    if (HasDesktop())
        g_helpWindow->raise();
    g_helpWindow->activateWindow();
    return true;
}

bool HasHelpWindowIcon()
{
    return g_helpWindow && !g_helpWindow->windowIcon().isNull();
}

std::string GetShownHelpText()
{
    // A hidden window keeps its last text, so visibility is checked first.
    return g_helpWindow && g_helpWindow->isVisible() ? Utf16ToAnsi(g_helpWindow->GetText().toStdU16String()) : "";
}
