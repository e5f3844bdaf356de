#include "platform/automation/session_bus.h"
#include "platform/drawing/internal/qt_bridge.h"
#include "platform/window/event_sources.h"
#include "platform/window/internal/input_filter.h"
#include "platform/window/internal/queue.h"
#include "platform/window/internal/surface.h"
#include "platform/window/internal/window_state.h"
#include "platform/window/message_loop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <map>
#include <thread>

namespace {

constexpr int kBusyServeMilliseconds = 8;
constexpr int kWidgetFontPixels = 12;

void EndSession()
{
    for (const HWND window : CWnd::GetTopLevelWindows())
        SendMessage(window, WM_ENDSESSION, true);
    PostQuitMessage(0);
}

class CQtApplication : public QApplication {
public:
    CQtApplication(int& count, char** arguments) : QApplication(count, arguments)
    {
        installEventFilter(&m_filter);
        m_lastServed.start();
#if QT_CONFIG(sessionmanager)
        // The desktop waits for the answer, so unlike every other callback of Qt's this one runs the handlers, and
        // the questions that they ask, at once. Without leave to interact nothing may be asked, and the session ends.
        connect(this, &QGuiApplication::commitDataRequest, this, [](QSessionManager& manager) {
            if (manager.allowsInteraction() && !QueryEndSession())
                manager.cancel();
        });
#endif
    }

    bool notify(QObject* receiver, QEvent* event) override
    {
        // Only the desktop's session manager asks Qt to quit.
        if (receiver == this && event->type() == QEvent::Quit) {
            PostCall(kNoWindow, EndSession);
            return true;
        }
        ++m_eventDepth;
        const bool result = QApplication::notify(receiver, event);
        --m_eventDepth;
        return result;
    }

    void Serve(QEventLoop::ProcessEventsFlags flags)
    {
        processEvents(flags);
        m_lastServed.start();
    }

    void FreeWhatIsLeft()
    {
        if (m_eventDepth > 0)
            return;
        FreeRetiredWidgets();
        sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool WasServedLately() const
    {
        return !m_lastServed.hasExpired(kBusyServeMilliseconds);
    }
    const CInputFilter& GetFilter() const
    {
        return m_filter;
    }

private:
    CInputFilter m_filter;
    QElapsedTimer m_lastServed;
    int m_eventDepth = 0;
};

/// Never deleted: static objects may destroy their windows after any moment at which that could be done.
constinit CQtApplication* g_application = nullptr;
constinit bool g_exiting = false;
constinit bool g_hasDesktop = false;

QPalette MakePalette()
{
    const auto color = [](SysColor index) { return ToQColor(GetSysColor(index)); };
    QPalette palette(color(COLOR_WINDOWTEXT), color(COLOR_BTNFACE), color(COLOR_BTNHIGHLIGHT), color(COLOR_BTNSHADOW),
                     color(COLOR_BTNSHADOW), color(COLOR_WINDOWTEXT), color(COLOR_BTNHIGHLIGHT), color(COLOR_WINDOW),
                     color(COLOR_BTNFACE));
    palette.setColor(QPalette::Midlight, color(COLOR_BTNFACE));
    palette.setColor(QPalette::Shadow, color(COLOR_WINDOWFRAME));
    palette.setColor(QPalette::ButtonText, color(COLOR_BTNTEXT));
    palette.setColor(QPalette::Highlight, color(COLOR_HIGHLIGHT));
    palette.setColor(QPalette::HighlightedText, color(COLOR_HIGHLIGHTTEXT));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, color(COLOR_GRAYTEXT));
    palette.setColor(QPalette::Disabled, QPalette::Base, color(COLOR_BTNFACE));
    return palette;
}

/// Two arrowheads pointing right, or down, in the colour of button text.
QIcon MakeChevrons(bool downwards)
{
    constexpr int kSide = 8;
    constexpr QPoint kArrowhead[] = {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {0, 4}, {1, 4}};
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRgb ink = QApplication::palette().color(QPalette::ButtonText).rgba();
    for (const int left : {0, kSide / 2}) {
        for (const QPoint& point : kArrowhead) {
            const QPoint at(left + point.x(), 1 + point.y());
            image.setPixel(downwards ? at.transposed() : at, ink);
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

/// The program's look. The menu bar's button for the titles that do not fit gets its arrows from here: Qt would read
/// them from a file, which makes it load every image format that it has.
class CLookStyle : public QProxyStyle {
public:
    CLookStyle() : QProxyStyle(QStringLiteral("Windows")) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return MakeChevrons(which == SP_ToolBarVerticalExtensionButton);
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

void SetUpLook()
{
    QApplication::setStyle(new CLookStyle);
    QApplication::setPalette(MakePalette());
    QFont font("Liberation Sans");
    font.setPixelSize(kWidgetFontPixels);
    QApplication::setFont(font);
}

} // namespace

bool QueryEndSession()
{
    const std::vector<HWND> windows = CWnd::GetTopLevelWindows();
    return std::ranges::all_of(
        windows, [](HWND window) { return !IsWindow(window) || SendMessage(window, WM_QUERYENDSESSION) != 0; });
}

void EnsureApplication()
{
    if (g_application)
        return;
    // Wayland lets no program place its windows.
    const bool chooseX = !qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY");
    static char name[] = "vantrell";
    static char option[] = "-platform";
    static char platform[] = "xcb";
    static char* arguments[] = {name, option, platform, nullptr};
    static int count = chooseX ? 3 : 1;

    SettleSessionBusAddress();
    QApplication::setDesktopSettingsAware(false);
    // Menu bars stay in their frames: none is handed to the desktop, which would be asked over its bus for a place.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // Shapes are drawn pixel by pixel, which only whole factors keep even.
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    // Qt takes the locale from the environment, which would change how the C library reads and writes numbers.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    // Reading the font configuration takes about as long as reaching the display, which does not need it, so the
    // two are done side by side. Qt reads it only when it first looks for a font, and finds it read.
    std::thread fontConfiguration([] { FcInit(); });
    g_application = new CQtApplication(count, arguments);
    fontConfiguration.join();
    // The character type stays the environment's, which the display's library has set itself up for and encodes
    // window titles by; the program's own text does not depend on it.
    const std::string characterType = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_ALL, locale.c_str());
    std::setlocale(LC_CTYPE, characterType.c_str());

    g_hasDesktop = QGuiApplication::platformName() != "offscreen";
    QApplication::setQuitOnLastWindowClosed(false);
    SetUpLook();
    std::atexit([] {
        g_exiting = true;
        AbandonWidgets();
    });
}

qreal GetScreenPixelRatio()
{
    EnsureApplication();
    return g_application->devicePixelRatio();
}

bool IsDisplayOpen()
{
    return g_application && !g_exiting;
}

bool HasDesktop()
{
    return IsDisplayOpen() && g_hasDesktop;
}

CPoint GetLastPointerPosition()
{
    return IsDisplayOpen() ? g_application->GetFilter().GetPointerPosition() : CPoint();
}

void ServeDisplay(bool busy)
{
    if (busy && g_application->WasServedLately())
        return;
    g_application->Serve(QEventLoop::AllEvents);
    g_application->FreeWhatIsLeft();
}

void FlushDisplay()
{
    if (HasDesktop())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitForDisplay(int milliseconds)
{
    // The notifiers and the timer only end the wait; the descriptors are served afterwards. They are kept from one
    // wait to the next, as making them afresh cost more than a short wait itself.
    static auto* const notifiers = new std::map<std::pair<int, QSocketNotifier::Type>, QSocketNotifier>;
    static auto* const limit = new QTimer;
    const std::vector<WatchedDescriptor> watched = GetWatchedDescriptors();
    std::erase_if(*notifiers, [&](const auto& entry) {
        const auto& [descriptor, type] = entry.first;
        const unsigned wanted = type == QSocketNotifier::Read ? CDescriptorWatch::Readable : CDescriptorWatch::Writable;
        return std::ranges::none_of(watched, [&](const WatchedDescriptor& watch) {
            return watch.descriptor == descriptor && (watch.events & wanted);
        });
    });
    for (const auto& [descriptor, events] : watched) {
        if (events & CDescriptorWatch::Readable)
            notifiers->try_emplace({descriptor, QSocketNotifier::Read}, descriptor, QSocketNotifier::Read);
        if (events & CDescriptorWatch::Writable)
            notifiers->try_emplace({descriptor, QSocketNotifier::Write}, descriptor, QSocketNotifier::Write);
    }
    for (auto& [key, notifier] : *notifiers)
        notifier.setEnabled(true);
    limit->setTimerType(Qt::PreciseTimer);
    limit->setSingleShot(true);
    limit->start(milliseconds);
    g_application->Serve(QEventLoop::WaitForMoreEvents);
    limit->stop();
    // A descriptor may be closed before the next wait; a notifier left on it would be polled in vain.
    for (auto& [key, notifier] : *notifiers)
        notifier.setEnabled(false);
}
