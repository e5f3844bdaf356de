/*
 * Answers windows that open while a test is blocked in a modal loop. A poll hook looks at the
 * visible windows and the open common dialog, matches them with the registered expectations, and
 * posts the reaction to be run from the message loop. Expectations come first; message boxes left
 * over go to the innermost live recorder, and without one they fail the test. All of this shares
 * one watcher, where the scoped objects register on construction and sign off on destruction.
 */
#include "tests/support/ui_driver.h"

#include "platform/controls/button.h"
#include "platform/controls/ctl3d.h"
#include "platform/controls/static.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/test_answers.h"
#include "platform/window/event_sources.h"
#include "toolkit/utilw/message_box_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>

// Shared by the guard that made it, the watcher's list and the posted call, so a call still queued
// keeps it alive after the guard has gone.
struct ExpectedWindow {
    bool isCommonDialog = false;
    std::string caption;
    std::function<void(UiWindow)> action;
    /// Those that were showing when it was made.
    std::set<HWND> older;
    // Set when a window is matched, before the action has run.
    bool came = false;
};

namespace {

using Expected = std::shared_ptr<ExpectedWindow>;

struct Watcher {
    std::vector<Expected> expected;
    // Windows whose reaction has been posted; they are not looked at again.
    std::set<HWND> taken;
    // The recorder made last; it remembers the one it replaced.
    CMessageBoxes* boxes = nullptr;
    bool answeringCommonDialog = false;
};

Watcher& GetWatcher()
{
    // Never destroyed, so it stays usable for objects that are torn down at exit.
    static auto& watcher = *new Watcher;
    return watcher;
}

std::vector<HWND> GetVisibleWindows()
{
    std::vector<HWND> windows = CWnd::GetTopLevelWindows();
    std::erase_if(windows, [](HWND window) { return !UiWindow(window).IsVisible(); });
    return windows;
}

int CountFailures()
{
    const testing::TestInfo* const test = testing::UnitTest::GetInstance()->current_test_info();
    return test ? test->result()->total_part_count() : 0;
}

void RunAction(const Expected& expected, UiWindow window)
{
    // Comparing the failure counts tells whether this action failed, regardless of failures before
    // it.
    const int failuresBefore = CountFailures();
    expected->action(window);
    if (CountFailures() == failuresBefore)
        return;
    // A failed action may not have closed its dialog, and the test would then stay in the modal
    // loop.
    if (!expected->isCommonDialog)
        window->DestroyWindow();
    else if (GetOpenCommonDialog())
        CancelCommonDialog();
}

struct BoxControls {
    UINT text;
    UINT icon;
};

/// Nothing unless the window is the layer's message box or the toolkit's.
std::optional<BoxControls> FindBoxControls(UiWindow window)
{
    if (window->GetDlgItem(kMessageBoxTextId))
        return BoxControls{kMessageBoxTextId, kMessageBoxIconId};
    const auto* const dialog = dynamic_cast<const CDialog*>(window.operator->());
    if (dialog && dialog->GetTemplateID() == IDD_MESSAGE_BOX)
        return BoxControls{IDC_BOX_TEXT, IDC_BOX_ICON};
    return std::nullopt;
}

void AnswerMessageBox(UiWindow window)
{
    // Dereferenced unchecked: LookAtWindow posts this call only for windows in which the controls
    // were found.
    const BoxControls controls = *FindBoxControls(window);
    CMessageBoxes::Box box{window.Text(), window->GetDlgItemText(controls.text),
                           GetControl<CStatic>(*window.operator->(), controls.icon).GetIcon()};
    int defaultButton = IDOK;
    // The standard button ids run from IDOK, 1, to IDNO, 7. Those present are recorded in id
    // order, and IDOK remains the default if none claims to be it.
    for (int id = IDOK; id <= IDNO; ++id) {
        if (!window->GetDlgItem(id))
            continue;
        box.buttons.push_back(id);
        if (window->SendDlgItemMessage(id, WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON)
            defaultButton = id;
    }

    if (CMessageBoxes* const boxes = GetWatcher().boxes) {
        // Clicking the button closes the box by the same path as a user's click.
        window->SendDlgItemMessage(boxes->OnBox(std::move(box), defaultButton), BM_CLICK);
    } else {
        ADD_FAILURE() << "unexpected message box \"" << box.caption << "\": " << box.text;
        window->DestroyWindow();
    }
}

Expected TakeExpected(const std::function<bool(const ExpectedWindow&)>& matches)
{
    for (const Expected& expected : GetWatcher().expected) {
        if (!expected->came && matches(*expected)) {
            // Marked at once, so one expectation serves one window. When two have the same
            // caption, the first window goes to the one made first and the second to the other.
            expected->came = true;
            return expected;
        }
    }
    return nullptr;
}

void LookAtWindow(UiWindow window)
{
    const Expected expected = TakeExpected([window](const ExpectedWindow& candidate) {
        return !candidate.isCommonDialog && !candidate.older.contains(window.Handle()) &&
               candidate.caption == window.Text();
    });
    // Posted rather than run here, because the action may pump messages and so enter this hook
    // again. Being tested first, an expectation can also claim a message box.
    if (expected)
        PostCall(window.Handle(), [expected, window] { RunAction(expected, window); });
    else if (FindBoxControls(window))
        PostCall(window.Handle(), [window] { AnswerMessageBox(window); });
    else
        return;
    // Recorded before the posted call runs, or the next look would post it again. A window that
    // matched nothing is left out, so it can still match once its caption changes.
    GetWatcher().taken.insert(window.Handle());
}

void LookAtCommonDialog()
{
    if (GetWatcher().answeringCommonDialog || !GetOpenCommonDialog())
        return;
    const Expected expected = TakeExpected([](const ExpectedWindow& candidate) { return candidate.isCommonDialog; });
    // Stays set until the posted call has finished, so that looks made in the meantime do not
    // answer the same dialog twice.
    GetWatcher().answeringCommonDialog = true;
    PostCall(kNoWindow, [expected] {
        if (expected) {
            RunAction(expected, {});
        } else {
            ADD_FAILURE() << "unexpected dialog \"" << GetOpenCommonDialog()->caption << '"';
            CancelCommonDialog();
        }
        GetWatcher().answeringCommonDialog = false;
    });
}

void LookAround()
{
    // The sources are served thousands of times a second while packets stream, and windows are few and slow to come:
    // a look a millisecond keeps a transfer's measure close to the program's own.
    static std::chrono::steady_clock::time_point nextLook;
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    // nextLook starts at the clock's epoch, so the first call goes ahead.
    if (now < nextLook)
        return;
    nextLook = now + std::chrono::milliseconds(1);
    for (const HWND window : GetVisibleWindows()) {
        if (!GetWatcher().taken.contains(window))
            LookAtWindow(window);
    }
    LookAtCommonDialog();
}

Expected Expect(ExpectedWindow window)
{
    return GetWatcher().expected.emplace_back(std::make_shared<ExpectedWindow>(std::move(window)));
}

void Forget(const Expected& expected)
{
    EXPECT_TRUE(expected->came) << "never shown: " << expected->caption;
    std::erase(GetWatcher().expected, expected);
}

} // namespace

CWhenShown::CWhenShown(std::string caption, std::function<void(UiWindow)> action)
{
    // Taken before registering: a window already open under this caption does not satisfy the
    // expectation.
    const std::vector<HWND> older = GetVisibleWindows();
    m_expected = Expect({false, std::move(caption), std::move(action), {older.begin(), older.end()}});
}

CWhenShown::~CWhenShown()
{
    Forget(m_expected);
}

CWhenCommonDialog::CWhenCommonDialog(std::function<void()> action)
    : m_expected(Expect({true, "a file, colour or font dialog", [action](UiWindow) { action(); }}))
{
}

CWhenCommonDialog::CWhenCommonDialog(const Texts& paths)
    : CWhenCommonDialog([paths] { paths.empty() ? CancelCommonDialog() : AnswerFileDialog(paths); })
{
}

CWhenCommonDialog::~CWhenCommonDialog()
{
    Forget(m_expected);
}

// Puts itself in front of the current recorder. The destructor restores that one, so nested
// recorders have to end in reverse order.
CMessageBoxes::CMessageBoxes(std::vector<int> answers)
    : m_answers(std::move(answers)), m_outer(std::exchange(GetWatcher().boxes, this))
{
}

CMessageBoxes::~CMessageBoxes()
{
    GetWatcher().boxes = m_outer;
}

Texts CMessageBoxes::Take()
{
    Texts texts;
    // m_taken persists between calls: after three boxes and a Take, one more box makes the next
    // Take return just that one.
    for (; m_taken < m_boxes.size(); ++m_taken)
        texts.push_back(m_boxes[m_taken].text);
    return texts;
}

int CMessageBoxes::OnBox(Box box, int defaultButton)
{
    const Box& shown = m_boxes.emplace_back(std::move(box));
    // Queued answers go first, then the preferred button, then the default. The initial preference
    // of 0 matches no button, as ids start at 1.
    if (shown.buttons.size() >= 2 && m_answers.empty() && std::ranges::count(shown.buttons, m_preferred) != 0)
        return m_preferred;
    // A box with a single button uses up no answer: with IDYES queued, an OK box gets its default
    // and the Yes/No box after it gets IDYES.
    if (shown.buttons.size() < 2 || m_answers.empty())
        return defaultButton;
    const int answer = m_answers.front();
    // The answer is spent even if the box lacks that button, which fails the test and falls back
    // to the default.
    m_answers.erase(m_answers.begin());
    if (std::ranges::count(shown.buttons, answer) != 0)
        return answer;
    ADD_FAILURE() << "no button " << answer << " in the box: " << shown.text;
    return defaultButton;
}

void InstallUiDriver()
{
    // Static, so the hook stays in place after this function returns.
    static const CPollHook hook(LookAround);
    Ctl3dRegister();
    Ctl3dAutoSubclass();
}
