/*
 * Tests the dialogs that list, choose, show and change users by working their controls against a
 * test server and then asking the server, the model or a second client for the result. Modal
 * dialogs get their steps in advance through a CWhenShown, and those that need the directory wrap
 * them in WhenLoaded, which holds them back until the list has rows. Names are typed through
 * TypeName and lists read through Rows, both of which wait for the server first. Dialogs without a
 * modal loop are opened, settled and then driven directly from the test body.
 */
#include "client/base/dialing.h"
#include "client/dialogs/change_password_dlg.h"
#include "client/dialogs/new_subject_dlg.h"
#include "client/dialogs/recipients_dlg.h"
#include "client/dialogs/select_user_dlg.h"
#include "client/dialogs/user_directory_dlg.h"
#include "client/dialogs/user_info_dlg.h"
#include "client/vosk/model/vosk.h"
#include "platform/controls/static.h"
#include "platform/core/text.h"
#include "platform/system/paths.h"
#include "tests/client/dialogs/compose_fixture.h"
#include "tests/client/dialogs/directory_rows.h"
#include "tests/support/test_environment.h"
#include "toolkit/utilw/virtual_list_box.h"

#include <sys/stat.h>

namespace {

constexpr int kRecipientsTab = 2;
constexpr int kOriginalMessageTab = 4;
constexpr UINT IDC_AUTHOR_INFO = 2052;
constexpr UINT IDC_FYI_COMMENT = 2078;
constexpr UINT IDC_PARTICIPANTS_NOTE = 2125;
constexpr UINT IDC_ROUTE_METHOD_ICON = 2132;

class People : public CComposeFixture {
protected:
    // Rows come from the server, so outstanding traffic is dealt with before the inner list box is
    // read. That box holds the rows scrolled into view, not the whole directory. Several tests
    // call this for the wait alone and drop the result.
    Texts Rows(UiWindow dialog)
    {
        server.Sync();
        Settle();
        return dialog.Item(IDC_USER_LIST).Item(kVListInnerId).Items();
    }

    // The returned function is what CWhenShown calls when the dialog appears. It only starts the
    // watcher, whose timer runs the action later, so the action is captured by value. The fixture
    // has a single watcher, so one dialog at a time can be waiting for its rows.
    std::function<void(UiWindow)> WhenLoaded(std::function<void(UiWindow)> action)
    {
        return [this, action](UiWindow dialog) { watcher.Watch(dialog, action); };
    }

    void TypeName(UiWindow dialog, std::string_view name)
    {
        dialog.Item(IDC_USER_NAME_FILTER).Enter(name);
        Rows(dialog);
    }

    // Syncs first so that an FYI still on its way is counted, then picks the FYIs out of the
    // children the server stores under the user.
    Texts FyisOf(const char* user)
    {
        server.Sync();
        Texts texts;
        for (const ControlLine& row : server.Run("children", {{"item", user}})) {
            if (row.Text("kind") == "fyi")
                texts.push_back(row.Text("text"));
        }
        return texts;
    }

    // Finds the reply by its text, since its id is known only to the server. 0 means that no child
    // of the item has that text.
    int64_t AnonymousReply()
    {
        for (const ControlLine& row : server.Run("children", {{"item", kLunch}})) {
            if (row.Text("text") == "Anything but the canteen.")
                return row.Number("id");
        }
        return 0;
    }

    CDirectoryRowsWatcher watcher;
};

TEST_F(People, ALargeDirectoryIsLoadedOnlyWhereItIsLookedAt)
{
    server.Run("add-users", {{"count", 5000}});
    const CWhenShown user("User Directory", WhenLoaded([&](UiWindow dialog) {
                              EXPECT_EQ(Rows(dialog).at(0), "Aax0000, Pat");
                              const UiWindow list = dialog.Item(IDC_USER_LIST);
                              const auto scroll = [&](ScrollCode code, int position = 0) {
                                  // The scroll code goes in the first parameter and the position
                                  // in the second, where the list expects it.
                                  list->SendMessage(WM_VSCROLL, code, PackPair(position, 0));
                                  return Rows(dialog);
                              };
                              // Position 50 lands on the first N and not on row 50, so the thumb
                              // stands for a place in the alphabet.
                              EXPECT_EQ(scroll(SB_THUMBPOSITION, 50).at(0), "Nax0013, Pat");
                              // One line above the first N is the last M. The added names follow
                              // their number: 4718 is 26 * 181 + 12, where 12 counted from A gives
                              // M, and 181 leaves 25 when divided by 26, which gives z.
                              EXPECT_EQ(scroll(SB_LINEUP).at(0), "Mzx4718, Pat");
                              EXPECT_EQ(scroll(SB_BOTTOM).back(), "Zzx4731, Pat");
                              TypeName(dialog, "novak, j");
                              EXPECT_EQ(Rows(dialog), Texts{"Novak, Jan"});
                              TypeName(dialog, "k");
                              // The filter narrows what can be scrolled, so the bottom is now the
                              // last K and no longer the last Z.
                              EXPECT_EQ(scroll(SB_BOTTOM).back(), "Kzx4716, Pat");
                              TypeName(dialog, "nozzle");
                              EXPECT_EQ(Rows(dialog), Texts{});
                              EXPECT_FALSE(dialog.Item(IDC_PERSON_INFO).IsEnabled());
                              dialog.Item("Close").Click();
                          }));
    CUserDirectoryDlg(nullptr, Vosk()).DoModal();
    // The bound is what proves the point of the test: one such message for each of the 5000 added
    // users would far exceed it.
    EXPECT_LT(server.Run("sent", {{"code", 34}}).size(), 500u);
}

TEST_F(People, SelectUserAddsEachUserAndGroupOnceButNotEveryone)
{
    RecipientList chosen;
    const CWhenShown user("Select User", WhenLoaded([&](UiWindow dialog) {
                              // Enter adds the name, and the second time leaves the field empty all the same.
                              for (int time = 0; time < 2; ++time) {
                                  TypeName(dialog, "ram");
                                  TypeText("\n");
                                  // A failed ASSERT leaves only this lambda. The watcher then sees
                                  // the failure and closes the dialog, without which DoModal would
                                  // not return. The next check makes sure that Enter added the
                                  // name and did not act as OK.
                                  ASSERT_EQ(dialog.Item(IDC_USER_NAME_FILTER).Text(), "");
                                  ASSERT_TRUE(dialog.IsVisible());
                              }
                              // The same button adds a person or a group. With the focus among the
                              // groups and none chosen yet, it answers with one message and adds
                              // nothing.
                              dialog.Item(IDC_USER_GROUPS)->SetFocus();
                              dialog.Item(IDC_ADD_PERSON).Click();
                              EXPECT_EQ(boxes.Take().size(), 1u);
                              dialog.Item(IDC_USER_GROUPS).Select("Managers");
                              EXPECT_EQ(Rows(dialog), (Texts{"Lindqvist, David", "Mendez, Carla"}));
                              dialog.Item(IDC_ADD_PERSON).Click();
                              dialog.Item(IDC_ADD_PERSON).Click();
                              dialog.Item("OK").Click();
                              EXPECT_FALSE(dialog.IsVisible());
                          }));
    CSelectUserDlg(nullptr, Vosk(), chosen).DoModal();
    // Four successful attempts to add, two by Enter and two by click, leave two entries. The group
    // comes first although it was added last, so the order is not that of adding.
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0]->GetTitle(), "Managers");
    EXPECT_EQ(chosen[1]->GetId(), server.IdOf("Priya Raman"));
}

TEST_F(People, AnFyiWithoutACommentReachesItsRecipientWithTheTitle)
{
    const CWhenShown user("FYI", WhenLoaded([&](UiWindow dialog) {
                              Rows(dialog);
                              dialog.Item("OK").Click();
                              EXPECT_EQ(boxes.Take(), Texts{"Please select one or more users to FYI."});
                              TypeName(dialog, "ram");
                              TypeText("\n");
                              // Waits until the name typed above has become a recipient, before OK
                              // looks at the list again.
                              Rows(dialog);
                              dialog.Item("OK").Click();
                          }));
    EXPECT_EQ(CRecipientsDlg(IDD_FYI, nullptr, Vosk(), client.Load(kLunch)).DoModal(), IDOK);
    EXPECT_EQ(FyisOf("Priya Raman"), Texts{"The noodle place on Dock Road has opened again. Shall we try it?"});
}

TEST_F(People, AnFyiAboutAnItemThatAnotherUserDeletesIsNotSent)
{
    Follow("Lounge");
    const CWhenShown user("FYI", WhenLoaded([&](UiWindow dialog) {
                              TypeName(dialog, "ram");
                              TypeText("\n");
                              Rows(dialog);
                              DeleteOnServer(kLunch);
                              EXPECT_EQ(boxes.Take(), Texts{});
                              dialog.Item("OK").Click();
                          }));
    // The id has to be read before the dialog runs, as the item is deleted while it is open. OK is
    // clicked all the same, so IDCANCEL shows that the dialog gave up by itself.
    const ItemId id = server.IdOf(kLunch);
    EXPECT_EQ(CRecipientsDlg(IDD_FYI, nullptr, Vosk(), client.Load(id)).DoModal(), IDCANCEL);
    EXPECT_EQ(Vosk().FindCachedItem(id), nullptr);
    EXPECT_EQ(FyisOf("Priya Raman"), Texts{});
}

TEST_F(People, APrivateDiscussionKeepsItsAuthorAndReachesTheOthers)
{
    pane.postBox = client.Connection().GetPersonalPostBox();
    ASSERT_TRUE(CNewSubjectDlg::Open(pane, Vosk(), *pane.postBox, nullptr, {}));
    Settle();
    // Open returns while the dialog stays up, so there is no CWhenShown here; the dialog is found
    // through the control that has the focus.
    const UiWindow dialog = *UiWindow::Focused()->GetTopLevelWindow();
    Write(dialog, "Between us", "Hello");
    Rows(dialog);
    dialog.Item(IDC_RECIPIENTS).Select("Lee, Ann");
    dialog.Item("Remove").Click();
    EXPECT_EQ(boxes.Take(), Texts{"You may not remove yourself from the participant list."});
    TypeName(dialog, "ram");
    // With a name still in the field, this click moves it into the participants and does not post.
    // PostAndClose below does the posting.
    dialog.Item(IDOK).Click();
    Rows(dialog);
    EXPECT_EQ(dialog.Item(IDC_RECIPIENTS).Items(), (Texts{"Lee, Ann", "Raman, Priya"}));
    PostAndClose(dialog);

    // A second client with its own login sees what the server gives to Priya, independently of
    // what the first client has cached.
    CTestClient priya(server);
    ASSERT_EQ(priya.LogIn("Priya Raman"), ServerError::None);
    const std::vector<CNodeRef> discussions = priya.LoadChildren(priya.Connection().GetPersonalPostBox());
    ASSERT_EQ(discussions.size(), 1u);
    EXPECT_EQ(priya.Connection().GetPersonalPostBox()->GetFirstChildItem()->GetTitle(), "Hello");
}

TEST_F(People, ThoseChosenAloneAreADraftButTheAuthorOfAPrivateOneIsNot)
{
    constexpr char kDiscard[] = "Your message has not been posted.  Do you want to discard it?";
    const auto openPrivate = [&]() -> UiWindow {
        pane.postBox = client.Connection().GetPersonalPostBox();
        // ASSERT_TRUE returns without a value, which does not compile in a lambda that returns a
        // window, so this is an EXPECT_TRUE.
        EXPECT_TRUE(CNewSubjectDlg::Open(pane, Vosk(), *pane.postBox, nullptr, {}));
        Settle();
        return UiWindow::Focused()->GetTopLevelWindow()->GetSafeHwnd();
    };
    // Both kinds must behave alike although their lists start differently: the FYI has no
    // recipients, while the private discussion already holds its author. That author must not
    // count as unsaved work.
    const struct {
        const char* kind;
        std::function<UiWindow()> open;
    } kinds[] = {
        {"FYI",
         [&] {
             const UiWindow dialog = OpenReply();
             SelectTab(dialog, kRecipientsTab);
             return dialog;
         }},
        {"participants", openPrivate},
    };
    for (const auto& [kind, open] : kinds) {
        UiWindow dialog = open();
        Rows(dialog);
        dialog.Item("Cancel").Click();
        EXPECT_EQ(boxes.Take(), Texts{}) << kind;
        ASSERT_FALSE(dialog.Exists()) << kind;

        dialog = open();
        Rows(dialog);
        TypeName(dialog, "ram");
        // The typed name only moves into the list here. Nothing is posted, which the check for
        // AddItem after the loop confirms for both kinds.
        dialog.Item("Post").Click();
        Rows(dialog);
        // No answer has been set for the question yet, and the dialog stays. Once IDYES is set
        // below, the same question lets it close.
        PressKey(VK_ESCAPE);
        EXPECT_EQ(boxes.Take(), Texts{kDiscard}) << kind;
        ASSERT_TRUE(dialog.Exists()) << kind;
        // Looks at the last entry because the participants also contain the author, ahead of the
        // one just added.
        EXPECT_EQ(dialog.Item(IDC_RECIPIENTS).Items().back(), "Raman, Priya") << kind;
        EXPECT_EQ(Vosk().CountUnpostedWork(), 1) << kind;

        boxes.Answer(IDYES);
        dialog.Item("Cancel").Click();
        EXPECT_EQ(boxes.Take(), Texts{kDiscard}) << kind;
        EXPECT_FALSE(dialog.Exists()) << kind;
    }
    EXPECT_EQ(server.Received(Code::AddItem), Texts{});
}

TEST_F(People, ADialogThatClosesDuringALoadEndsItsWait)
{
    server.Fault("withhold", Code::ListDirectory);
    // WhenLoaded would never act here, since the withheld reply keeps the list without rows. The
    // Cancel is posted and not sent, so it is handled by the message loop of the dialog's own
    // wait.
    const CWhenShown user("FYI", [&](UiWindow dialog) { dialog->PostMessage(WM_COMMAND, IDCANCEL); });
    EXPECT_EQ(CRecipientsDlg(IDD_FYI, nullptr, Vosk(), client.Load(kLunch)).DoModal(), IDCANCEL);
    // Lets the late reply arrive when its dialog is gone. It must neither cause a second request
    // nor leave a modal wait counted.
    server.Run("release");
    server.Sync();
    EXPECT_EQ(server.Received(Code::ListDirectory).size(), 1u);
    EXPECT_EQ(Vosk().GetModalWaitCount(), 0);
}

TEST_F(People, AChangedPasswordIsCheckedAndWorksAtTheNextLogin)
{
    const CWhenShown user("Change Password", [&](UiWindow dialog) {
        // Fills in the current password, the new one and its verification, and returns the
        // messages that OK brought. A refused attempt leaves the dialog open for the next one.
        const auto attempt = [&](const char* next, const char* verification) {
            dialog.Item(2119).Enter("secret");
            dialog.Item(2120).Enter(next);
            dialog.Item(2121).Enter(verification);
            dialog.Item("OK").Click();
            return boxes.Take();
        };
        EXPECT_EQ(attempt("harbor", "harbour"), Texts{"The new password does not match the verification."});
        // "tide" has four characters and matches its verification, so the length is the sole
        // reason to refuse it. The attempt after it passes because the verification ignores case.
        EXPECT_EQ(attempt("tide", "tide"), Texts{"The new password must be at least five (5) characters in length."});
        EXPECT_EQ(attempt("harbor", "HARBOR"), Texts{});
    });
    EXPECT_EQ(CChangePasswordDlg(nullptr, Vosk()).DoModal(), IDOK);

    // Storing the record proves the user with the new password's key.
    const CWhenShown editor("Personal Information", [&](UiWindow dialog) {
        dialog.Item(186).Enter("Pilot");
        dialog.Item("OK").Click();
    });
    EXPECT_TRUE(CUserInfoDlg::Show(host.GetHostWindow(), Vosk(), client.Connection().GetOwnUser()));
    server.Sync();

    ASSERT_EQ(client.LogIn(kUser, "harbor"), ServerError::None);
    // The profile is fetched anew after the login, so the title is the one the server stored and
    // not a leftover of the edit.
    ASSERT_TRUE(Vosk().FetchItem(*client.Connection().GetOwnUser()));
    EXPECT_EQ(client.Connection().GetOwnUser()->GetProfile().title, "Pilot");
}

TEST_F(People, TheFyiTabKeepsItsRecipientsThroughARefusedPost)
{
    // Counted beforehand because the user may already have FYIs; the end of the test compares the
    // difference.
    const size_t earlier = FyisOf("Priya Raman").size();
    const UiWindow dialog = OpenReply();
    TypeText("See you there.");
    SelectTab(dialog, kRecipientsTab);
    Rows(dialog);
    TypeName(dialog, "ram");
    dialog.Item("Post").Click();
    Rows(dialog);
    EXPECT_EQ(dialog.Item(IDC_RECIPIENTS).Items(), Texts{"Raman, Priya"});
    EXPECT_EQ(server.Received(Code::AddItem), Texts{});

    server.Refuse(Code::AddItem, 99);
    dialog.Item("Post").Click();
    // The refusal arrives some time after the click. The dialog being visible with Post enabled
    // again is the sign that it can be used for another try.
    ASSERT_TRUE(PumpUntil([&] { return dialog.IsVisible() && dialog.Item("Post").IsEnabled(); }));
    EXPECT_EQ(host.TakeNotices().size(), 1u);
    EXPECT_EQ(dialog.Item(IDC_RECIPIENTS).Items(), Texts{"Raman, Priya"});
    // The refusal applied to one request, so this attempt goes through with the recipients kept
    // from before.
    PostAndClose(dialog);
    EXPECT_EQ(FyisOf("Priya Raman").size(), earlier + 1);
}

TEST_F(People, RouteItemSendsAnFyiWithItsCommentWhateverTheMethod)
{
    const CWhenShown user("Route Item", WhenLoaded([&](UiWindow dialog) {
                              const UiWindow icon = dialog.Item(IDC_ROUTE_METHOD_ICON);
                              // The cast to a reference throws if the control is not a CStatic, so
                              // a wrong type cannot pass unnoticed. The icon changes from 1062 to
                              // 1063 with the method.
                              EXPECT_EQ(dynamic_cast<CStatic&>(*icon.operator->()).GetIcon(), 1062);
                              dialog.Item("Broadcast").Click();
                              EXPECT_EQ(dynamic_cast<CStatic&>(*icon.operator->()).GetIcon(), 1063);
                              dialog.Item("Edit").Click();
                              TypeName(dialog, "ram");
                              // This OK takes the typed name into the recipients and keeps the
                              // dialog open. The one after the comment sends the item.
                              dialog.Item("OK").Click();
                              Rows(dialog);
                              EXPECT_EQ(dialog.Item(IDC_RECIPIENTS).Items(), Texts{"Raman, Priya"});
                              dialog.Item(IDC_FYI_COMMENT).Enter("Please sign this off");
                              dialog.Item("OK").Click();
                          }));
    EXPECT_EQ(CRouteItemDlg(nullptr, Vosk(), client.Load(kLunch)).DoModal(), IDOK);
    EXPECT_EQ(FyisOf("Priya Raman"), Texts{"Please sign this off"});
}

TEST_F(People, AddParticipantsLetsAnotherUserIntoAPrivateDiscussion)
{
    constexpr char kReview[] = "A second engineer for firmware";
    const CWhenShown user("Add Participants", WhenLoaded([&](UiWindow dialog) {
                              // CRecipientsDlg serves several templates. The note is visible with
                              // this one and hidden with IDD_FYI, which the test of the info
                              // button checks.
                              EXPECT_TRUE(dialog.Item(IDC_PARTICIPANTS_NOTE).IsVisible());
                              TypeName(dialog, "okafor");
                              TypeText("\n");
                              Rows(dialog);
                              dialog.Item("OK").Click();
                          }));
    EXPECT_EQ(CRecipientsDlg(IDD_ADD_PARTICIPANTS, nullptr, Vosk(), client.Load(kReview)).DoModal(), IDOK);

    CTestClient ben(server);
    ASSERT_EQ(ben.LogIn("Ben Okafor"), ServerError::None);
    CItem* const postBox = ben.Connection().GetPersonalPostBox();
    // Ben sees exactly one discussion, so being added has let him into this one and no other.
    ASSERT_EQ(ben.LoadChildren(postBox).size(), 1u);
    EXPECT_EQ(postBox->GetFirstChildItem()->GetId(), server.IdOf(kReview));
}

TEST_F(People, InfoShowsTheChosenTheListedOrTheAuthor)
{
    Texts shown;
    // The click runs the second dialog to its end before it returns, so the handler that notes the
    // name and closes it has to exist first. Afterwards the button must be usable again.
    const auto showInfo = [&](UiWindow dialog, UINT button) {
        const CWhenShown info("Personal Information", [&](UiWindow person) {
            shown.push_back(person.Item(185).Text());
            person.Item("Close").Click();
        });
        dialog.Item(button).Click();
        EXPECT_TRUE(dialog.Item(button).IsEnabled());
    };

    const CWhenShown user("FYI", WhenLoaded([&](UiWindow dialog) {
                              EXPECT_FALSE(dialog.Item(IDC_PARTICIPANTS_NOTE).IsVisible());
                              TypeName(dialog, "mendez");
                              dialog.Item(IDC_USER_LIST).Item(kVListInnerId).Select(0);
                              showInfo(dialog, IDC_PERSON_INFO);
                              dialog.Item(IDC_ADD_PERSON).Click();
                              TypeName(dialog, "novak, j");
                              dialog.Item(IDC_USER_LIST).Item(kVListInnerId).Select(0);
                              // A row of the directory and a recipient are now both chosen, and
                              // the later choice wins: Mendez is shown, although Novak is selected
                              // in the directory. Selecting Novak again turns it round.
                              dialog.Item(IDC_RECIPIENTS).Select("Mendez, Carla");
                              showInfo(dialog, IDC_PERSON_INFO);
                              dialog.Item(IDC_USER_LIST).Item(kVListInnerId).Select(0);
                              showInfo(dialog, IDC_PERSON_INFO);
                              dialog.Item("Cancel").Click();
                          }));
    CRecipientsDlg(IDD_FYI, nullptr, Vosk(), client.Load(kLunch)).DoModal();

    UiWindow reply = OpenReply();
    SelectTab(reply, kOriginalMessageTab);
    showInfo(reply, IDC_AUTHOR_INFO);
    reply.Close();
    EXPECT_EQ(shown, (Texts{"Carla Mendez", "Carla Mendez", "Jan Novak", "Priya Raman"}));

    reply = OpenReply(AnonymousReply());
    SelectTab(reply, kOriginalMessageTab);
    reply.Item(IDC_AUTHOR_INFO).Click();
    EXPECT_EQ(boxes.Take(), Texts{"User information not available for this user."});
    reply.Close();
}

TEST_F(People, PhoneDialsTheNumberInTheField)
{
    // The desktop's handler of telephone addresses writes down what it was given.
    const std::string path = GetEnvironmentVariable("PATH");
    // PATH is reduced to the test's directory so that this xdg-open is the one found. The script
    // names its shell by full path and so does not depend on PATH.
    setenv("PATH", TestPath().c_str(), 1);
    // Format turns %%s into %s for the script's own printf and fills the last %s with the path of
    // the output file.
    const std::string script = Format("#!/bin/sh\nprintf '%%s' \"$1\" >'%s'\n", TestPath("dialled"));
    chmod(WriteTestFile("xdg-open", script).c_str(), 0700);

    const CWhenShown editor("Personal Information", [&](UiWindow dialog) {
        // Only a number can be dialled.
        for (const auto& [number, canDial] : {std::pair{"", false}, {" ", false}, {"555 0199", true}}) {
            dialog.Item(190).Enter(number);
            EXPECT_EQ(dialog.Item("Phone").IsEnabled(), canDial) << '"' << number << '"';
        }
        dialog.Item("Phone").Click();
        dialog.Item("Cancel").Click();
    });
    EXPECT_TRUE(CUserInfoDlg::Show(host.GetHostWindow(), Vosk(), client.Connection().GetOwnUser()));
    // The environment belongs to the whole process, so the old PATH is put back for the tests that
    // follow.
    setenv("PATH", path.c_str(), 1);
    FreeTelephonyLibrary();
    // The space of "555 0199" becomes a hyphen in the address. The profile keeps its old number,
    // since the dialog ended with Cancel.
    EXPECT_EQ(FileContents(TestPath("dialled")), "tel:555-0199");
    EXPECT_EQ(client.Connection().GetOwnUser()->GetProfile().phone, "555-0111");
}

TEST_F(People, ARefusedPasswordChangeKeepsTheOldOne)
{
    const CWhenShown user("Change Password", [&](UiWindow dialog) {
        dialog.Item(2119).Enter("wrong one");
        dialog.Item(2120).Enter("harbor");
        dialog.Item(2121).Enter("harbor");
        dialog.Item("OK").Click();
    });
    // The dialog itself finds nothing wrong with the input and ends with IDOK. The refusal comes
    // from the server and appears as a message.
    EXPECT_EQ(CChangePasswordDlg(nullptr, Vosk()).DoModal(), IDOK);
    EXPECT_EQ(boxes.Take(), Texts{"The current password is incorrect."});

    // Were the session's key changed, the server would refuse this.
    const CWhenShown editor("Personal Information", [&](UiWindow dialog) {
        dialog.Item(186).Enter("Pilot");
        dialog.Item("OK").Click();
    });
    EXPECT_TRUE(CUserInfoDlg::Show(host.GetHostWindow(), Vosk(), client.Connection().GetOwnUser()));
    server.Sync();
    EXPECT_EQ(host.TakeNotices(), Texts{});
    ASSERT_EQ(client.LogIn(kUser), ServerError::None);
    ASSERT_TRUE(Vosk().FetchItem(*client.Connection().GetOwnUser()));
    EXPECT_EQ(client.Connection().GetOwnUser()->GetProfile().title, "Pilot");
}

TEST_F(People, AnFyiPageMayGoWhileItFetchesAGroup)
{
    // The page disappears during its own fetch in two ways: the user cancels while the reply is
    // delayed, or the link drops.
    const struct {
        const char* fault;
        bool cancel;
    } cases[] = {{"delay", true}, {"drop", false}};
    for (const auto& [fault, cancel] : cases) {
        const UiWindow dialog = OpenNewSubject();
        SelectTab(dialog, kRecipientsTab);
        dialog.Item(IDC_USER_GROUPS).Select("Managers");
        Rows(dialog);
        // The focus makes the button add the group, which needs the FetchItems request that the
        // fault is set for.
        dialog.Item(IDC_USER_GROUPS)->SetFocus();
        const size_t fetches = server.Received(Code::FetchItems).size();
        server.Fault(fault, Code::FetchItems, {{"value", 300}});
        // The Cancel waits in the queue until the fetch pumps it.
        if (cancel)
            dialog->PostMessage(WM_COMMAND, IDCANCEL);
        CWnd& page = *dialog.Item(IDC_ADD_PERSON)->GetParent();
        // Sent straight to the page, as the button would do: id in the low half, notification in
        // the high half. The page may be destroyed before this returns, so it is not touched
        // afterwards.
        page.SendMessage(WM_COMMAND, PackPair(IDC_ADD_PERSON, BN_CLICKED), 0);
        EXPECT_TRUE(PumpUntil([&] { return !dialog.Exists(); })) << fault;
        EXPECT_EQ(server.Received(Code::FetchItems).size(), fetches + 1) << fault;
    }
}

} // namespace
