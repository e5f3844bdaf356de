#pragma once

#include "platform/dialogs/dialog_ids.h"
#include "platform/window/test_input.h"
#include "platform/window/window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Works the program's windows as a user would, offscreen and in process. Every action dispatches what it causes
// before it returns, so one that opens a modal dialog returns when that has closed: say beforehand, with a CWhenShown
// or a CMessageBoxes, what is to happen there.
//
//     CMessageBoxes boxes;
//     CWhenShown login("Open Session", [](UiWindow dialog) {
//         dialog.Item(IDC_NAME).Enter("Ann");
//         dialog.Item("OK").Click();
//     });
//     EXPECT_EQ(dialog.DoModal(), IDOK);
//     EXPECT_EQ(boxes.Take(), Texts{});

using Texts = std::vector<std::string>;

/// Dispatches, as the main loop would, until nothing waits.
void Settle();

/// Pumps until the condition holds; false after a generous stretch of real time.
[[nodiscard]] bool PumpUntil(const std::function<bool()>& condition);

/// Types code page text into the window that has the focus. "\n" is Enter, "\t" Tab and "\b" Backspace.
void TypeText(std::string_view text);
void PressKey(UINT key, KeyModifiers modifiers = {});
/// Alt with a letter or a digit.
void PressMnemonic(char character);

/// A window or a control. Acting on one that is missing or hidden fails the test.
class UiWindow {
public:
    UiWindow(HWND window = kNoWindow) : m_window(window) {}
    UiWindow(const CWnd& window) : m_window(window.GetSafeHwnd()) {}

    /// The topmost visible window with that caption, MDI children included; one that does not exist when there is none.
    static UiWindow Find(std::string_view caption);
    static UiWindow Focused();

    /// A descendant, by its id or by its text without the "&". The shallowest visible one is taken, and among equals
    /// the topmost: the host's before the current page's before that of a page beneath. By id, a hidden
    /// child will do too. Fails the test when there is none.
    UiWindow Item(UINT id) const;
    UiWindow Item(std::string_view text) const;

    HWND Handle() const { return m_window; }
    /// An object without a window once the window is gone.
    CWnd* operator->() const;
    bool Exists() const { return IsWindow(m_window); }
    bool IsVisible() const;
    bool IsEnabled() const;
    bool HasFocus() const;
    bool IsChecked() const;
    std::string Text() const;
    /// Of a list box or a combo box.
    Texts Items() const;
    int Selection() const;

    void Click() const;
    /// In client coordinates.
    void Click(CPoint point, KeyModifiers modifiers = {}) const;
    void DoubleClick(CPoint point) const;
    void RightClick(CPoint point) const;
    void Drag(CPoint from, CPoint to) const;
    /// Clicks a check box unless it is so already.
    void Check(bool checked = true) const;
    /// Replaces the text of an edit or a combo box by typing over it.
    void Enter(std::string_view text) const;
    /// Picks an item of a list box or a combo box.
    void Select(int index) const;
    void Select(std::string_view item) const;
    void DoubleClickItem(int index) const;
    /// The desktop's close button.
    void Close() const;

    /// As it shows now, children included. False when it cannot be written.
    bool SavePicture(const std::string& pngPath) const;

private:
    bool CheckUsable() const;

    HWND m_window;
};

/// Runs `action` once, from the pump, when a window with that caption is visible that was not when this was made and
/// that no other has taken. Fails the test if none came by the time it is destroyed. When the action fails the test,
/// the window is closed, so that a modal dialog does not hang it.
class CWhenShown {
public:
    CWhenShown(std::string caption, std::function<void(UiWindow)> action);
    ~CWhenShown();

private:
    std::shared_ptr<struct ExpectedWindow> m_expected;
};

/// Answers and records message boxes while it lives. Without one, a box that no CWhenShown takes fails the test.
class CMessageBoxes {
public:
    struct Box {
        std::string caption;
        std::string text;
        uint16_t icon = 0; ///< IDI_
        std::vector<int> buttons;
    };

    /// The answers to the coming boxes that offer a choice, in order; when they run out, the default button.
    CMessageBoxes(std::vector<int> answers = {});
    ~CMessageBoxes();
    CMessageBoxes(const CMessageBoxes&) = delete;
    CMessageBoxes& operator=(const CMessageBoxes&) = delete;

    void Answer(int button) { m_answers.push_back(button); }
    /// Once the answers have run out, every box that offers this button gets it.
    void Prefer(int button) { m_preferred = button; }
    /// The texts since the last call.
    Texts Take();
    /// Every box so far.
    const std::vector<Box>& All() const { return m_boxes; }

    /// For the driver: records a box and chooses its answer.
    int OnBox(Box box, int defaultButton);

private:
    std::vector<int> m_answers;
    int m_preferred = 0;
    std::vector<Box> m_boxes;
    size_t m_taken = 0;
    CMessageBoxes* m_outer;
};

/// Runs `action` once when a file, colour or font dialog is open; it ends that with a call of
/// platform/dialogs/test_answers.h. Fails the test if none came.
class CWhenCommonDialog {
public:
    explicit CWhenCommonDialog(std::function<void()> action);
    /// Chooses these files; none cancels.
    explicit CWhenCommonDialog(const Texts& paths);
    ~CWhenCommonDialog();

private:
    std::shared_ptr<struct ExpectedWindow> m_expected;
};

/// Called once by main. Also switches the 3-D look on, as the program does at its start.
void InstallUiDriver();
