/*
 * Drives windows through the platform layer and checks lifetimes, message order, geometry, command
 * routing and focus. Tests typically create probe windows, attach handlers with On, cause an event
 * by a message or a call, and then read back the windows' state or the messages the probes
 * recorded. Some handlers destroy windows that are still in use, so the order of statements inside
 * them is what is being tested. The geometry tests expect exact pixels and so depend on the
 * layer's own border and scroll bar sizes.
 */
#include "platform/window/window.h"

#include "platform/system/library.h"
#include "tests/platform/window_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(Window, MayBeDestroyedAndDeletedInsideItsOwnHandler)
{
    auto window = std::make_unique<CProbeWnd>();
    window->CreateShown();
    // Kept apart from the object, since window is null by the time the checks need the handle.
    const HWND handle = window->GetSafeHwnd();
    window->SetTimer(1, 0);
    window->On(WM_COMMAND, [&](WPARAM, LPARAM) {
        // Destroys the object whose handler is running; the 42 must still reach the sender.
        // Dispatching next gives the timer set above a chance to fire at an object that is gone.
        window.reset();
        DispatchWaitingMessages();
        return 42;
    });
    EXPECT_EQ(SendMessage(handle, WM_COMMAND), 42);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(CWnd::GetFocus(), nullptr);

    CProbeWnd next;
    next.CreateHidden();
    // A handle is not reused at once, so a stale one cannot come to mean a new window.
    EXPECT_NE(next.GetSafeHwnd(), handle);
}

TEST(Window, ASelfOwnedObjectOutlivesItsRunningHandlerAndNoMore)
{
    const WeakRef<CProbeWnd> window = CWnd::MakeSelfOwned<CProbeWnd>();
    window->CreateHidden();
    bool aliveInHandler = false;
    window->On(WM_USER, [&](WPARAM, LPARAM) {
        // Closing takes the window but not the object: the handle is null while the weak reference
        // still holds, until the outer WM_USER handler returns.
        window->SendMessage(WM_CLOSE);
        aliveInHandler = window && !window->GetSafeHwnd();
        return 0;
    });
    window->SendMessage(WM_USER);
    EXPECT_TRUE(aliveInHandler);
    EXPECT_FALSE(window);

    for (const char* className : {"AfxWnd", "NoSuchClass"}) {
        const WeakRef<CProbeWnd> refused = CWnd::MakeSelfOwned<CProbeWnd>();
        // Answering WM_CREATE with -1 refuses the window. The object must go after a failed
        // creation too, as nothing else owns it.
        refused->On(WM_CREATE, [](WPARAM, LPARAM) { return -1; });
        EXPECT_FALSE(refused->CreateEx(0, className, {}, WS_POPUP, {}));
        EXPECT_FALSE(refused) << className;
    }
}

TEST(Window, DestructionTakesOwnedWindowsThenGoesDownAndUpTheTree)
{
    CProbeWnd parent;
    CProbeWnd child;
    CProbeWnd owned;
    parent.CreateHidden();
    child.CreateChild(parent, {});
    // A child cannot own a popup, so ownership passes to its top-level window, parent.
    owned.CreateEx(0, {}, {}, WS_POPUP, {}, &child);
    EXPECT_EQ(owned.GetParent(), &parent);

    std::string order;
    for (const auto& [window, name] : {std::pair{&parent, 'p'}, {&child, 'c'}, {&owned, 'o'}}) {
        // Lower case marks WM_DESTROY and upper case WM_NCDESTROY; the comma expression appends
        // the letter and returns 0.
        window->On(WM_DESTROY, [&, name = name](WPARAM, LPARAM) { return order += name, 0; });
        window->On(WM_NCDESTROY, [&, name = name](WPARAM, LPARAM) { return order += char(toupper(name)), 0; });
    }
    parent.DestroyWindow();
    // The owned window goes completely first (oO), then WM_DESTROY runs from parent to child (pc)
    // and WM_NCDESTROY from child to parent (CP).
    EXPECT_EQ(order, "oOpcCP");
}

TEST(Window, AChildMayDestroyItsParentWhileItIsBeingDestroyed)
{
    for (const UINT message : {WM_DESTROY, WM_NCDESTROY}) {
        CProbeWnd parent;
        CProbeWnd child;
        CProbeWnd grandchild;
        parent.CreateShown();
        child.CreateChild(parent, {0, 0, 50, 50});
        grandchild.CreateChild(child, {0, 0, 20, 20});
        grandchild.On(message, [&](WPARAM, LPARAM) {
            // Starts a second destruction from the top while child's own is still under way. The
            // grandchild is then used once more, with the tree around it coming down.
            parent.DestroyWindow();
            grandchild.GetWindowRect();
            return 0;
        });
        child.DestroyWindow();
        DispatchWaitingMessages();
        EXPECT_TRUE(CWnd::GetTopLevelWindows().empty());
        // The two destructions overlap, yet each window may get its last message only once.
        EXPECT_EQ(child.TakeKinds(WM_NCDESTROY, WM_NCDESTROY).size(), 1u);
        EXPECT_EQ(grandchild.TakeKinds(WM_NCDESTROY, WM_NCDESTROY).size(), 1u);
    }
}

// Adds its amount to the inherited answer to WM_USER, so the sum shows which objects took part: 11
// means the 1 and the 10, but not the 100.
template <int amount>
class CAddingWnd : public CWnd {
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return CWnd::WindowProc(message, wParam, lParam) + (message == WM_USER ? amount : 0);
    }
};

TEST(Window, ASubclassComesOffWithItsObject)
{
    ASSERT_TRUE(RegisterClass(
        {.name = "Adder", .makeObject = []() -> std::unique_ptr<CWnd> { return std::make_unique<CAddingWnd<1>>(); }}));
    // The class is registered as "Adder", created as "ADDER" and unregistered as "adder", because
    // class names ignore case.
    const HWND handle = CreateWindow({.className = "ADDER", .style = WS_POPUP});
    {
        CAddingWnd<10> tens;
        ASSERT_TRUE(tens.SubclassWindow(handle));
        EXPECT_EQ(CWnd::FromHandle(handle), &tens);
        CAddingWnd<100> hundreds;
        // The handle already belongs to tens, so a second object is refused and must leave the
        // message path unchanged.
        EXPECT_FALSE(hundreds.SubclassWindow(handle));
        EXPECT_EQ(SendMessage(handle, WM_USER), 11);
    }
    // The end of the block destroyed tens, which leaves the window alive with the object its class
    // made.
    EXPECT_EQ(SendMessage(handle, WM_USER), 1);
    // Unregistering the class also destroys the window still open on it.
    EXPECT_TRUE(UnregisterClass("adder"));
    EXPECT_FALSE(IsWindow(handle));
}

TEST(Window, ALibrarysClassesGoWithIt)
{
    const HMODULE library = LoadLibrary("sample_library.so");
    // Never called: any code of the library will do as the class's procedure.
    const auto procedure = reinterpret_cast<WNDPROC>(GetProcAddress(library, "LibMain"));
    ASSERT_TRUE(RegisterClass({.name = "OfTheLibrary", .procedure = procedure}));
    // The class's procedure lies in the library's code, so the class must go when that code is
    // unloaded, while the built-in class stays.
    FreeLibrary(library);
    EXPECT_EQ(GetClassInfo("OfTheLibrary"), nullptr);
    EXPECT_NE(GetClassInfo(kPlainWindowClass), nullptr);
}

constexpr UINT kSave = 100;
constexpr UINT kFirstRecent = 200;
constexpr UINT kLastRecent = 203;
constexpr UINT kUnhandled = 300;
constexpr int kChanged = 3;

class CBaseCommands : public CWnd {
public:
    CBaseCommands()
    {
        AddCommand(
            kSave, [this] { log += "base "; }, &CBaseCommands::OnUpdateSave);
        AddCommandRange(kFirstRecent, kLastRecent, &CBaseCommands::OnRecent);
        AddNotification(kSave, kChanged, [this] { log += "changed "; });
    }

    std::string log;
    bool canSave = true;

private:
    void OnUpdateSave(CCmdUI& ui) const { ui.Enable(canSave); }
    void OnRecent(UINT id) { log += std::to_string(id) + " "; }
};

class CDerivedCommands : public CBaseCommands {
public:
    // Runs after the base constructor, so this is the later registration of kSave and wins. The
    // base's update handler still governs whether the command is enabled.
    CDerivedCommands() { AddCommand(kSave, &CDerivedCommands::OnSave); }

private:
    void OnSave() { log += "derived "; }
};

TEST(Commands, ReachTheLatestHandlerUnlessDisabled)
{
    CDerivedCommands window;
    window.CreateEx(0, {}, {}, WS_POPUP, {});
    CProbeWnd control;
    control.CreateChild(window, {});

    window.SendMessage(WM_COMMAND, kSave);
    // With no control window given, this counts as a command despite the code 1, and the last id
    // of the range is included.
    window.SendMessage(WM_COMMAND, kLastRecent, PackPair(kNoWindow, 1));
    window.canSave = false;
    window.SendMessage(WM_COMMAND, kSave);
    // A control and a code make this a notification, which reaches its handler even though kSave
    // is disabled at this point.
    window.SendMessage(WM_COMMAND, kSave, PackPair(control.GetSafeHwnd(), kChanged));
    EXPECT_EQ(window.SendMessage(WM_COMMAND, kUnhandled), 0);
    EXPECT_EQ(window.log, "derived 203 changed ");

    // An id without a handler is disabled only when the caller asks for that, hence the two rows
    // for kUnhandled.
    const struct {
        UINT id;
        bool disableIfNoHandler;
        bool enabled;
    } cases[] = {
        {kSave, true, false}, {kFirstRecent, true, true}, {kUnhandled, true, false}, {kUnhandled, false, true}};
    for (const auto& [id, disableIfNoHandler, enabled] : cases) {
        CCmdUI ui(id);
        ui.DoUpdate(window, disableIfNoHandler);
        EXPECT_EQ(ui.IsEnabled(), enabled) << id;
    }
    // Asking for a command's state must not run it, so the log is as before.
    EXPECT_EQ(window.log, "derived 203 changed ");
}

TEST(Placement, SurvivesMaximizingAndRestoringWithoutDrift)
{
    const CRect normal(10, 20, 630, 460);
    CProbeWnd window;
    window.CreateEx(0, {}, {}, WS_OVERLAPPEDWINDOW, {0, 0, 100, 100});
    window.SetWindowPlacement({SW_SHOWMAXIMIZED, normal});
    DispatchWaitingMessages();
    EXPECT_TRUE(window.IsZoomed());
    EXPECT_GT(window.GetWindowRect().Width(), normal.Width());
    EXPECT_EQ(window.GetWindowPlacement().showCmd, SW_SHOWMAXIMIZED);
    EXPECT_EQ(window.GetWindowPlacement().rcNormalPosition, normal);

    window.ShowWindow(SW_RESTORE);
    DispatchWaitingMessages();
    EXPECT_EQ(window.GetWindowRect(), normal);
    // The normal rectangle is 620 by 440; the frame takes 8 from its width and 28 from its height.
    EXPECT_EQ(window.GetClientRect(), CRect(0, 0, 612, 412));

    // A placement wholly off the screen is moved into view with its size kept, here 200 by 100.
    window.SetWindowPlacement({SW_SHOWNORMAL, {-5000, -5000, -4800, -4900}});
    EXPECT_EQ(window.GetWindowRect(), CRect(0, 0, 200, 100));
}

TEST(Placement, BordersAndScrollBarsComeOffTheClientArea)
{
    CProbeWnd parent;
    CProbeWnd child;
    parent.CreateShown();
    child.CreateChild(parent, {10, 10, 110, 60}, WS_BORDER | WS_VSCROLL);
    // The child is 100 by 50. The border takes 1 on each side, leaving 98 by 48, and the scroll
    // bar takes 16 more from the width.
    EXPECT_EQ(child.GetClientRect(), CRect(0, 0, 82, 48));
    EXPECT_EQ(child.ClientToScreen(CPoint()), (CPoint{115, 135}));

    child.Take(0, 0);
    // An empty range removes the scroll bar, so the client width grows from 82 to 98, and exactly
    // one WM_SIZE must report it.
    child.SetScrollRange(SB_VERT, 0, 0);
    const auto sizes = child.Take(WM_SIZE, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].lParam, PackPair(98, 48));
}

TEST(Focus, ReturnsToTheOwnersControlWhenADialogGoes)
{
    CProbeWnd frame;
    CProbeWnd control;
    frame.CreateShown();
    control.CreateChild(frame, {0, 0, 10, 10});
    control.SetFocus();
    {
        CProbeWnd dialog;
        frame.EnableWindow(false);
        dialog.CreateShown({0, 0, 100, 100}, &frame);
        EXPECT_EQ(CWnd::GetFocus(), &dialog);
        // The control sits in a disabled frame, so this must not take activation from the dialog.
        control.SetFocus();
        EXPECT_EQ(CWnd::GetActiveWindow(), &dialog);
        // Must come before the dialog is destroyed at the end of the block, as a disabled frame
        // could not take activation back.
        frame.EnableWindow(true);
    }
    // Focus came by the first SetFocus, left when the dialog was shown and returned when it went;
    // the attempt in between left no trace.
    EXPECT_EQ(control.TakeKinds(WM_SETFOCUS, WM_KILLFOCUS), (Kinds{WM_SETFOCUS, WM_KILLFOCUS, WM_SETFOCUS}));

    control.ShowWindow(SW_HIDE);
    EXPECT_EQ(CWnd::GetFocus(), &frame);
}

} // namespace
