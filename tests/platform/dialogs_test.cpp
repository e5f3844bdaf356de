/*
 * Works dialogs, message boxes, common dialogs and the find dialog as a user would, by keys and
 * clicks, and checks the values, focus and answers that come out. A modal call blocks, so a test
 * first sets up a CWhenShown or CWhenCommonDialog, whose callback acts once the dialog is up.
 * Dialog classes find their template by its id, so declaring a CDialogTemplate is enough to use
 * it. CSampleDlg carries its values between members and controls in DoDataExchange, and COwner
 * stands for a program window that gets disabled and collects find requests.
 */
#include "platform/core/text.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/dialogs/find_dialog.h"
#include "platform/dialogs/message_box.h"
#include "platform/dialogs/test_answers.h"
#include "platform/drawing/pictures.h"
#include "platform/system/file_system.h"
#include "platform/window/help.h"
#include "platform/window/message_loop.h"
#include "platform/window/metrics.h"
#include "tests/support/dialog_check.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

namespace {

enum : UINT { IDD_SAMPLE = 9001, IDD_PAGE };
enum : UINT {
    IDC_NAME = 100,
    IDC_AGE,
    IDC_SECRET,
    IDC_NOTE,
    IDC_LOW,
    IDC_MIDDLE,
    IDC_HIGH,
    IDC_LOCK,
    IDC_KIND,
    IDC_SINCE,
    IDC_LIST,
    IDC_APPLY
};

// clang-format off
const CDialogTemplate kSampleDialog{IDD_SAMPLE, "Sample", {270, 190}, {
    FieldLabel("&Name:", 7, 7, 36),         EditText(IDC_NAME, 45, 7, 100),
    FieldLabel("&Age:", 151, 7, 20),        EditText(IDC_AGE, 173, 7, 33),
    FieldLabel("&Password:", 7, 24, 36),    EditText(IDC_SECRET, 45, 24, 100).With(ES_PASSWORD).Disabled(),
    LText("No&te:", 7, 43, 36),             MultiLineEdit(IDC_NOTE, 45, 41, 161, 38),
    GroupBox("P&riority", 7, 83, 70, 52),
    RadioButton(IDC_LOW, "Lo&w", 14, 95, 50),
    RadioButton(IDC_MIDDLE, "&Middle", 14, 107, 50),
    RadioButton(IDC_HIGH, "Hi&gh", 14, 119, 50),
    CheckBox(IDC_LOCK, "Loc&k && keep", 7, 141, 70),
    FieldLabel("K&ind:", 85, 85, 24),       DropList(IDC_KIND, 111, 85, 95).Items({"Subject", "Bulletin"}),
    FieldLabel("&Since:", 85, 102, 24),     ComboBox(IDC_SINCE, 111, 102, 95).Items({"Today", "Anytime"}),
    LText("&List:", 85, 121, 24),           ListBox(IDC_LIST, 111, 119, 95, 35).Items({"a", "b", "c", "d", "e", "f"}),
    StaticFrame(7, 159, 256, 1),
    IconControl(IDI_ASTERISK, 7, 164),
    LText("A text that is long enough to need a second line, and so shows how the words of a label wrap.", 35, 165, 190, 16),
    OkButton(213, 7), CancelButton(213, 24), PushButton(IDC_APPLY, "Appl&y", 213, 41), HelpButton(213, 58),
}};

// The place is in dialog units of the host. With base units of 6 by 13 pixels, 10 * 6 / 4 gives 15
// and 20 * 13 / 8 gives 32.5, rounded to 33, the corner that the page test expects.
const CDialogTemplate kPage{IDD_PAGE, PageAt{10, 20}, {220, 36}, {
    FieldLabel("De&scription:", 0, 4, 46),  EditText(IDC_NAME, 48, 4, 160),
    CheckBox(IDC_LOCK, "&Lock file", 0, 22, 100),
}};
// clang-format on

class CSampleDlg : public CDialog {
public:
    explicit CSampleDlg(CWnd* parent = nullptr) : CDialog(IDD_SAMPLE, parent)
    {
        AddCommand(IDC_APPLY, [this] { m_onApply(); });
        AddNotification(IDC_NAME, EN_CHANGE, [this] { ++m_nameChanges; });
    }

    std::string m_name = "Ann";
    int m_age = 30;
    int m_priority = 1;
    bool m_lock = false;
    int m_kind = 0;
    int m_nameChanges = 0;
    int m_helpRequests = 0;
    // Starts with an empty body, since calling an unset std::function throws.
    std::function<void()> m_onApply = [] {};

protected:
    void DoDataExchange(CDataExchange& exchange) override
    {
        DDX_Text(exchange, IDC_NAME, m_name);
        // Typing is held to 5 characters too, which turns "Bernadette" into "Berna".
        DDV_MaxChars(exchange, m_name, 5);
        DDX_Text(exchange, IDC_AGE, m_age);
        // A refused age ends the exchange here, so the members below keep their values, even if
        // the lock has been checked meanwhile.
        DDV_MinMaxInt(exchange, m_age, 0, 99);
        DDX_Radio(exchange, IDC_LOW, m_priority);
        DDX_Check(exchange, IDC_LOCK, m_lock);
        DDX_CBIndex(exchange, IDC_KIND, m_kind);
    }

    bool OnCommandHelp(UINT) override { return ++m_helpRequests; }
};

// A top-level window whose child pane has the focus, so that tests can see whether the focus comes
// back after a dialog.
class COwner : public CWnd {
public:
    COwner()
    {
        CreateEx(0, kPlainWindowClass, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 600, 400});
        m_pane.Create({}, {}, WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, this, 1);
        m_pane.SetFocus();
    }

    CWnd m_pane;
    std::vector<FindRequest> m_requests;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message number is fixed at run time, so it cannot be a case label. The request is
        // copied, so the list does not depend on the sender's object.
        if (message == RegisterWindowMessage("commdlg_FindReplace"))
            m_requests.push_back(*FromParam<const FindRequest>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

UINT FocusedId()
{
    return UiWindow::Focused()->GetDlgCtrlID();
}

} // namespace

TEST(Dialog, IsFilledInByKeyboardAloneWhileItsOwnerIsDisabled)
{
    COwner owner;
    // The pane is only a child, so the disabling has to reach the top-level window above it.
    CSampleDlg dialog(&owner.m_pane);
    const CWhenShown user("Sample", [&](UiWindow) {
        EXPECT_FALSE(owner.IsWindowEnabled());
        EXPECT_EQ(dialog.m_nameChanges, 0);
        // The first Tab goes from the name to the age, where 7 replaces the 30. The next skips the
        // disabled password field and reaches the note, where Enter makes a new line instead of
        // pressing OK. The last lands on the checked radio button, not on the first.
        TypeText("Bernadette\t7\tEnter stays\nin here\t");
        EXPECT_EQ(FocusedId(), IDC_MIDDLE);
        // Down moves the choice from 1 to 2, the mnemonics reach the lock and the kind, and a
        // second Down picks index 1.
        PressKey(VK_DOWN);
        PressMnemonic('k');
        PressMnemonic('i');
        PressKey(VK_DOWN);
        PressKey(VK_RETURN);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::tie(dialog.m_name, dialog.m_age, dialog.m_priority, dialog.m_lock, dialog.m_kind),
              std::tuple("Berna", 7, 2, true, 1));
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_TRUE(owner.m_pane.HasFocus());
}

TEST(Dialog, TabsRoundItsUsableControlsAndGivesEnterToAFocusedButton)
{
    CSampleDlg dialog;
    int applied = 0;
    dialog.m_onApply = [&] { ++applied; };
    ASSERT_TRUE(dialog.Create(IDD_SAMPLE));
    dialog.ShowWindow(SW_SHOW);
    // The disabled password field is missing, and the radio group is one stop, at its checked
    // button. After twelve Tabs the focus is back on the name.
    const std::vector<UINT> order = {IDC_NAME,  IDC_AGE,  IDC_NOTE, IDC_MIDDLE, IDC_LOCK,  IDC_KIND,
                                     IDC_SINCE, IDC_LIST, IDOK,     IDCANCEL,   IDC_APPLY, IDHELP};
    for (const UINT id : order) {
        EXPECT_EQ(FocusedId(), id);
        PressKey(VK_TAB);
    }
    PressMnemonic('p');
    EXPECT_EQ(FocusedId(), IDC_NAME) << "the label of a disabled field leads nowhere";
    // Shift+Tab wraps from the first control to Help. Enter presses it and F1 asks again, which
    // makes two requests. On a button a bare letter works as a mnemonic, so y presses Apply
    // without Alt.
    PressKey(VK_TAB, {.shift = true});
    PressKey(VK_RETURN);
    PressKey(VK_F1);
    EXPECT_EQ(dialog.m_helpRequests, 2);
    TypeText("y");
    EXPECT_EQ(applied, 1);

    PressMnemonic('r');
    EXPECT_EQ(FocusedId(), IDC_MIDDLE);
    dialog.GetControl(IDOK).EnableWindow(false);
    PressKey(VK_RETURN);
    EXPECT_TRUE(dialog.IsWindowVisible());
}

TEST(Dialog, RefusesBadValuesAndTakesTheUserBackToThem)
{
    CSampleDlg dialog;
    CMessageBoxes boxes;
    const CWhenShown user("Sample", [&](UiWindow window) {
        window.Item(IDC_LOCK).Check();
        // 99999999999 is all digits but does not fit an int, so it gets the same message as text.
        // 100 can be read and fails the range check instead.
        for (const char* const age : {"12x", "", "99999999999", "100"}) {
            window.Item(IDC_AGE).Enter(age);
            window.Item("OK").Click();
            EXPECT_EQ(FocusedId(), IDC_AGE);
        }
        window.Close();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const std::string notNumber = "Please enter a whole number.";
    EXPECT_EQ(boxes.Take(), (Texts{notNumber, notNumber, notNumber, "Please enter a number between 0 and 99."}));
    EXPECT_FALSE(dialog.m_lock);
}

TEST(Dialog, CanBeEndedFromInsideANestedWait)
{
    COwner owner;
    CSampleDlg dialog(&owner);
    dialog.m_onApply = [&] {
        // Posted, so that it runs within the wait below, while this handler and DoModal are still
        // on the stack.
        PostCall(kNoWindow, [&] { dialog.EndDialog(IDABORT); });
        while (!dialog.HasEnded())
            DispatchOneMessage();
        EXPECT_FALSE(dialog.IsWindowVisible());
        EXPECT_TRUE(owner.IsWindowEnabled());
        // Ending hides the dialog and frees its owner at once, but the controls live on until
        // DoModal unwinds. The second EndDialog comes too late to change the answer.
        EXPECT_EQ(dialog.GetDlgItemText(IDC_NAME), "Ann");
        dialog.EndDialog(IDOK);
    };
    const CWhenShown user("Sample", [](UiWindow window) { window.Item("Apply").Click(); });
    EXPECT_EQ(dialog.DoModal(), IDABORT);
    EXPECT_EQ(dialog.GetSafeHwnd(), kNoWindow);
}

TEST(Dialog, IsCancelledWhenItsOwnerGoesOrTheProgramQuits)
{
    COwner owner;
    const CWhenShown first("Sample", [&](UiWindow) { owner.DestroyWindow(); });
    EXPECT_EQ(CSampleDlg(&owner).DoModal(), IDCANCEL);

    const CWhenShown second("Sample", [](UiWindow) { PostQuitMessage(3); });
    // The quit must end the dialog and still reach the message loop after it, with its exit code.
    EXPECT_EQ(CSampleDlg().DoModal(), IDCANCEL);
    EXPECT_EQ(RunMessageLoop(), 3);
}

TEST(Dialog, ThatBelongsToItsWindowOutlastsBeingClosedWhileItInitializes)
{
    struct CClosedEarly : CDialog {
        bool OnInitDialog() override
        {
            // Destroying the window would free a self-owned object, yet this member function is
            // still running on it. The object has to last until the function returns; afterwards
            // Create fails and the weak reference is empty.
            const WeakRef<CDialog> self = this;
            DestroyWindow();
            EXPECT_TRUE(self);
            return true;
        }
    };
    const WeakRef<CDialog> dialog = CWnd::MakeSelfOwned<CClosedEarly>();
    EXPECT_FALSE(dialog->Create(IDD_SAMPLE));
    EXPECT_FALSE(dialog);
}

TEST(Dialog, OpensTheHelpOfItsTemplateUnlessGivenAnother)
{
    constexpr UINT kHelpOnHelp = 32772;
    // The template's id doubles as the number of its help page.
    const CDialogTemplate layout{kHelpOnHelp, "Helpful", {64, 28}, {HelpButton(7, 7)}, kPopupDialogStyle | WS_VISIBLE};
    CDialog dialog;
    dialog.Create(kHelpOnHelp);
    PressKey(VK_F1);
    EXPECT_TRUE(GetShownHelpText().starts_with("Using Help"));
    WinHelp(HELP_QUIT);

    dialog.SetHelpID(IDD_SAMPLE);
    UiWindow(dialog).Item("Help").Click();
    EXPECT_TRUE(GetShownHelpText().starts_with("Vantrell Help"));
    WinHelp(HELP_QUIT);
}

TEST(Dialog, AsAPageLiesWhereItsTemplateSaysAndLeavesOtherMnemonicsToItsHost)
{
    CSampleDlg host;
    host.Create(IDD_SAMPLE);
    CDialog page;
    ASSERT_TRUE(page.Create(IDD_PAGE, &host));
    host.ShowWindow(SW_SHOW);
    EXPECT_EQ(host.ScreenToClient(page.GetWindowRect()).TopLeft(), (CPoint{15, 33}));

    page.GetControl(IDC_NAME).SetFocus();
    // Both the page and the host's list label use l, and the page wins because it has the focus.
    // The page has no a, so that one goes to the host's age label.
    PressMnemonic('l');
    EXPECT_TRUE(page.IsDlgButtonChecked(IDC_LOCK));
    PressMnemonic('a');
    EXPECT_EQ(FocusedId(), IDC_AGE);
}

TEST(MessageBox, AnswersEnterAndEscapeAsItsButtonsAllow)
{
    // A lone OK also answers Escape. Yes and No offer no way to cancel, so Escape does nothing
    // there and Enter then takes Yes. Left from the first of three buttons wraps to the last,
    // Ignore.
    const struct {
        UINT type;
        std::vector<UINT> keys;
        int answer;
    } cases[] = {
        {MB_OK | MB_ICONHAND, {VK_ESCAPE}, IDOK},
        {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_YESNO, {VK_ESCAPE, VK_RETURN}, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {MB_ABORTRETRYIGNORE, {VK_LEFT, VK_SPACE}, IDIGNORE},
    };
    for (const auto& [type, keys, answer] : cases) {
        const CWhenShown user("Caption", [&](UiWindow) {
            for (const UINT key : keys)
                PressKey(key);
        });
        EXPECT_EQ(MessageBox(nullptr, "Text", "Caption", type), answer) << type;
    }
}

TEST(MessageBox, ShowsAnyTextWholeAndOnTheScreen)
{
    // An ampersand and a tag must show as typed, 600 letters offer no blank to wrap at, and the
    // last two texts are long in words and in lines.
    for (const std::string& text :
         {std::string("R&D <b>"), std::string(600, 'w'), ReplaceAll(std::string(300, '.'), ".", "a few words "),
          ReplaceAll(std::string(200, '.'), ".", "line\r\n")}) {
        const CWhenShown user("Error", [&](UiWindow box) {
            EXPECT_EQ(box.Item(kMessageBoxTextId).Text(), text);
            EXPECT_EQ(FindLayoutFaults(*CWnd::FromHandle(box.Handle())), Texts{});
            EXPECT_LE(box->GetWindowRect().right, GetSystemMetrics(SM_CXSCREEN));
            EXPECT_LE(box->GetWindowRect().bottom, GetSystemMetrics(SM_CYSCREEN));
            box.Item("OK").Click();
        });
        // Given no caption, the box is titled "Error", the title that the callback waits for.
        MessageBox(nullptr, text, {}, MB_ICONQUESTION);
    }
}

TEST(MessageBox, AlsoBlocksTheDialogThatItsOwnerIsBusyWithAndNeverAgreesByItself)
{
    COwner owner;
    const CWhenShown user("Sample", [&](UiWindow dialog) {
        const CWhenShown reader("Question", [&](UiWindow box) {
            EXPECT_FALSE(dialog.IsEnabled());
            // The box goes without an answer, which counts as No even though Yes is the default
            // button.
            box->DestroyWindow();
        });
        EXPECT_EQ(MessageBox(&owner, "Delete?", "Question", MB_YESNO), IDNO);
        EXPECT_FALSE(owner.IsWindowEnabled());
        PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(CSampleDlg(&owner).DoModal(), IDCANCEL);
}

TEST(FileDialog, GivesFullPathsAndTheExtraControlsValues)
{
    struct CAddDlg : CFileDialog {
        using CFileDialog::CFileDialog;
        void DoDataExchange(CDataExchange& exchange) override
        {
            DDX_Text(exchange, IDC_NAME, description);
            DDX_Check(exchange, IDC_LOCK, lock);
        }
        std::string description = "old";
        bool lock = false;
    } dialog({.flags = OFN_ALLOWMULTISELECT, .filter = "All Files (*.*)|*.*||", .templateId = IDD_PAGE});

    // The second name is a character outside the one-byte Western code page, so paths have to stay
    // UTF-8 throughout.
    const Texts paths = {WriteTestFile("two words.txt", ""), WriteTestFile("\xE4\xB8\xAD", "")};
    const CWhenCommonDialog user([&] {
        // The s reaches the description, Ctrl+A lets "new" replace "old", and Tab and a blank
        // check the lock.
        PressMnemonic('s');
        PressKey('A', {.control = true});
        TypeText("new\t ");
        AnswerFileDialog(paths);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathNames(), paths);
    EXPECT_EQ(GetCurrentDirectory(), TestPath());
    EXPECT_EQ(std::tie(dialog.description, dialog.lock), std::tuple("new", true));
}

TEST(FileDialog, OpensTheHelpOfItsControlsOrElseAsksItsOwner)
{
    constexpr UINT kHelpOnHelp = 32772;
    const CDialogTemplate helpful{kHelpOnHelp, "Helpful", {64, 28}, {CheckBox(IDC_LOCK, "&Lock", 7, 7, 50)}};
    CSampleDlg owner;
    owner.Create(IDD_SAMPLE);
    const auto pressHelp = [](std::function<bool()> answered) {
        return [answered] {
            PressKey(VK_F1);
            // The help comes from our own queue, while the dialog waits.
            EXPECT_TRUE(PumpUntil(answered));
            CancelCommonDialog();
        };
    };

    const CWhenCommonDialog withControls(pressHelp([] { return !GetShownHelpText().empty(); }));
    CFileDialog({.templateId = kHelpOnHelp}, &owner).DoModal();
    EXPECT_TRUE(GetShownHelpText().starts_with("Using Help"));
    EXPECT_EQ(owner.m_helpRequests, 0);
    WinHelp(HELP_QUIT);

    const CWhenCommonDialog plain(pressHelp([&] { return owner.m_helpRequests == 1; }));
    CFileDialog({}, &owner).DoModal();
}

TEST(FileDialog, AddsTheExtensionAndAsksBeforeReplacing)
{
    WriteTestFile("old.txt", "");
    SetCurrentDirectory(TestPath());
    CFileDialog dialog({.save = true, .flags = OFN_OVERWRITEPROMPT, .fileName = "item.txt", .defaultExtension = "TXT"});
    CMessageBoxes boxes({IDNO});
    const CWhenCommonDialog first([] {
        EXPECT_EQ(GetOpenCommonDialog()->path, TestPath("item.txt"));
        // "old" becomes old.txt, which exists. The answer No brings the dialog back, and the
        // second callback names a free file. The extension is added in lower case although TXT was
        // given.
        AnswerFileDialog({TestPath("old")});
    });
    const CWhenCommonDialog second(Texts{TestPath("new")});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), TestPath("new.txt"));
    EXPECT_EQ(boxes.Take().size(), 1u);

    const CWhenCommonDialog cancelling(Texts{});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetPathNames(), Texts{});
}

TEST(CommonDialogs, ReturnTheChoiceWithinItsLimits)
{
    const CWhenCommonDialog color([] { AnswerColorDialog(RGB(1, 2, 3)); });
    EXPECT_EQ(ChooseColor(nullptr, kBlack), RGB(1, 2, 3));

    const CWhenCommonDialog font([] { AnswerFontDialog({"Arial", -40, FW_BOLD}); });
    // At 96 dots per inch the limit of 16 points is 16 * 96 / 72 = 21.3 pixels, so the height of
    // 40 comes back as 21.
    EXPECT_EQ(ChooseFont(nullptr, {"Arial", -13}, 6, 16), (LOGFONT{"Arial", -21, FW_BOLD}));

    const CWhenCommonDialog cancel(CancelCommonDialog);
    EXPECT_EQ(ChooseColor(nullptr, kBlack), std::nullopt);
}

TEST(FindDialog, TellsItsOwnerOfEachSearchAndOfItsEnd)
{
    COwner owner;
    const WeakRef<CFindDialog> dialog = CFindDialog::Open(owner, "");
    ASSERT_TRUE(dialog);
    // Enter with nothing to search for sends no request, which is why two are expected below: the
    // search and the end.
    TypeText("\nneedle");
    PressMnemonic('u');
    PressMnemonic('c');
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);

    ASSERT_EQ(owner.m_requests.size(), 2u);
    const FindRequest& search = owner.m_requests[0];
    EXPECT_EQ(std::tie(search.terminating, search.text, search.matchCase, search.searchDown),
              std::tuple(false, "needle", true, false));
    EXPECT_TRUE(owner.m_requests[1].terminating);
    EXPECT_FALSE(dialog);
}

TEST(DialogCheck, PassesSoundTemplates)
{
    CheckEveryDialogTemplate();
}

TEST(DialogCheck, FindsEachKindOfFault)
{
    // Edit 5 starts at 62, inside the group, and crosses its lower edge at 40 + 30 = 70. Edit 6
    // would end at 70 + 40 = 110 in a dialog 100 wide.
    const CDialogTemplate layout{0,
                                 "Faulty",
                                 {100, 100},
                                 {
                                     LText("Two lines of text in one", 0, 0, 40).Id(1),
                                     PushButton(2, "Much too long a label", 0, 10),
                                     CheckBox(3, "Over", 40, 20, 40),
                                     GroupBox("Group", 0, 40, 60, 30).Id(4),
                                     EditText(5, 5, 62, 40),
                                     EditText(6, 70, 80, 40),
                                 }};
    CWnd dialog;
    ASSERT_TRUE(CreateDialogWindow(dialog, layout, nullptr));
    EXPECT_EQ(FindLayoutFaults(dialog), (Texts{
                                            "Static 1 \"Two lines of text in one\" is too small for its text",
                                            "Button 2 \"Much too long a label\" is too small for its text",
                                            "Button 3 \"Over\" overlaps Button 2 \"Much too long a label\"",
                                            "Edit 5 \"\" overlaps Button 4 \"Group\"",
                                            "Edit 6 \"\" lies outside",
                                        }));
}
