/*
 * Runs the whole program and drives its Open Session dialog while a test server refuses, delays or
 * drops the login. Run registers a callback for the dialog, sends the File Open command and calls
 * `afterwards` when that command has returned, so `script` works on the open dialog and
 * `afterwards` checks what is left. The callback sets `dialog` before the script uses it through
 * Submit, and message boxes collect in `boxes`, from which AwaitBox takes them. Submit does not
 * wait for an outcome, so a script has to wait for a box, a request at the server or an open Vosk
 * before it checks the result.
 */
#include "client/base/command_ids.h"
#include "client/connect/login.h"
#include "client/connect/open_session_dlg.h"
#include "client/connect/server_connections_dlg.h"
#include "client/view/tile_wnd.h"
#include "client/vosk/model/open_vosks.h"
#include "platform/core/clock.h"
#include "tests/client/app/running_app.h"
#include "tests/client/connect/profile_keys.h"
#include "tests/server/fixture/test_client.h"

#include <gtest/gtest.h>

namespace {

// The double space and the space at the end count, because AwaitBox returns a std::string and the
// whole text is compared.
constexpr char kWrongPassword[] = "Password is incorrect.  Reenter password and press OK. ";

class OpenSession : public testing::Test {
protected:
    // The members are already constructed when this body runs, so the server has an address to put
    // into the list.
    OpenSession() { SetConnections({"tFirst,#" + server.GetAddress()}); }

    /// Runs the program, `script` in its Open Session dialog, and then `afterwards`.
    void Run(
        const std::function<void()>& script, const std::function<void()>& afterwards = [] {})
    {
        // A failed ASSERT inside one of these lambdas leaves that lambda alone; the test function
        // itself goes on.
        ASSERT_TRUE(RunApp([&](UiWindow frame) {
            const CWhenShown shown("Open Session", [&](UiWindow window) {
                dialog = window;
                script();
            });
            frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
            afterwards();
        }));
    }

    void Submit(const char* name = "Ann Lee", const char* password = "secret")
    {
        dialog.Item(COpenSessionDlg::kNameId).Enter(name);
        dialog.Item(COpenSessionDlg::kPasswordId).Enter(password);
        dialog.Item("OK").Click();
    }

    std::string AwaitBox()
    {
        // Gives the first text of the batch and drops the rest. When no box comes in time the
        // result is "none", so a missing box shows up as a plain mismatch.
        Texts texts;
        return PumpUntil([&] { return !(texts = boxes.Take()).empty(); }) ? texts[0] : "none";
    }

    static bool HasSessions(CTestServer& of, size_t count)
    {
        // Asks the server again on each turn, because it learns of a closed connection some time
        // after the client has acted. The first match ends the wait.
        return PumpUntil([&] { return of.Run("sessions").size() == count; });
    }

    static std::string Setting(const char* key) { return CProfile().GetString("Vantrell", key); }

    // Declared first and so destroyed last, after the boxes and the dialog handle.
    CTestServer server;
    CMessageBoxes boxes;
    UiWindow dialog;
};

TEST_F(OpenSession, RefusalsKeepTheConnectionUntilALoginOpensTheViewer)
{
    // An index beyond the one-entry list. The login has to replace it with 0, which is why the two
    // settings joined below read "Ann Lee0".
    CProfile().WriteInt("Vantrell", "LastServer", 7);
    const auto logIn = [&] {
        Submit("No Body");
        EXPECT_EQ(AwaitBox(), "User name not found.  Reenter name and press OK.");
        EXPECT_TRUE(dialog.Item(COpenSessionDlg::kNameId).HasFocus());
        Submit("Ann Lee", "wrong");
        EXPECT_EQ(AwaitBox(), kWrongPassword);
        EXPECT_TRUE(dialog.Item(COpenSessionDlg::kPasswordId).HasFocus());
        // Goes to whatever has the focus, so it relies on the password field having it, and on
        // nothing of the refused "wrong" being left in the password. Despite the two Returns, one
        // Vosk may be open afterwards.
        TypeText("secret\n\n");
    };
    Run(logIn, [&] {
        ASSERT_EQ(GetOpenVosks().size(), 1u);
        EXPECT_TRUE(CTileWnd::Of(*GetOpenVosks()[0]));
        // The last login message still belongs to session 1, so neither refusal made the client
        // connect anew.
        EXPECT_EQ(server.Run("received", {{"code", Code::Login}}).back().Number("session"), 1);
        EXPECT_EQ(Setting("LastUser") + Setting("LastServer"), "Ann Lee0");

        server.Run("drop");
        EXPECT_NE(AwaitBox(), "none");
        EXPECT_TRUE(PumpUntil([] { return GetOpenVosks().empty(); }));
    });
}

TEST_F(OpenSession, TooManyWrongPasswordsEndIt)
{
    Run(
        [&] {
            for (int time = 0; time < 2; ++time) {
                Submit("Ann Lee", "wrong");
                EXPECT_EQ(AwaitBox(), kWrongPassword);
            }
            // The third refusal has to end the dialog by itself: no Cancel is clicked here, and
            // its box is awaited after the command has returned.
            Submit("Ann Lee", "wrong");
        },
        [&] {
            EXPECT_EQ(AwaitBox(), "Failed password limit exceeded.  Security violation reported.");
            EXPECT_TRUE(HasSessions(server, 0));
            EXPECT_EQ(Setting("LastUser"), "");
        });
}

TEST_F(OpenSession, ACodeOfTheServersOwnIsShownAndTheConnectionKept)
{
    // Holds for one login: the second Submit below, with the same name and password, gets through.
    server.Refuse(Code::Login, 252);
    Run(
        [&] {
            Submit();
            EXPECT_EQ(AwaitBox(), "Server returned error code 252.");
            EXPECT_TRUE(dialog.Item("OK").IsEnabled());
            Submit();
        },
        [&] {
            ASSERT_EQ(GetOpenVosks().size(), 1u);
            // Each login is a request and its answer.
            const ControlRows logins = server.Run("received", {{"code", Code::Login}});
            // The refused login counts too: two logins of two messages each make 4.
            EXPECT_EQ(logins.size(), 4u);
            for (const ControlLine& login : logins)
                EXPECT_EQ(login.Number("session"), 1);
        });
}

TEST_F(OpenSession, APasswordNeverGoesToTheServerThatWasTriedBefore)
{
    CTestServer second;
    CTestServer third;
    SetConnections(
        {"tFirst,#" + server.GetAddress(), "tSecond,#" + second.GetAddress(), "tThird,#" + third.GetAddress()});
    Run(
        [&] {
            Submit("Ann Lee", "wrong");
            EXPECT_EQ(AwaitBox(), kWrongPassword);
            dialog.Item(COpenSessionDlg::kServerId).Select(1);
            Submit("Ann Lee", "wrong");
            EXPECT_EQ(AwaitBox(), kWrongPassword);
            // Trying the second server has to close the connection to the first.
            EXPECT_TRUE(HasSessions(server, 0));

            // Has to be in place before the click on "Connections...", since the list is handled
            // during that click.
            const CWhenShown connections("Server Connections", [](UiWindow list) {
                Settle();
                list.Item("Delete").Click();
                list.Item("OK").Click();
            });
            dialog.Item("Connections...").Click();
            // With one of three entries deleted, Third moves from index 2 to index 1, the index at
            // which Second was chosen. A connection remembered by its index would now pass for the
            // right one, and the password would go to Second.
            EXPECT_EQ(dialog.Item(COpenSessionDlg::kServerId).Text(), "Third");
            Submit();
        },
        [&] {
            EXPECT_TRUE(HasSessions(second, 0));
            EXPECT_EQ(third.Run("sessions", {{"user", "Ann Lee"}}).size(), 1u);
        });
}

TEST_F(OpenSession, ALostLinkOrASilentServerLeadsBackToIdle)
{
    Run([&] {
        // The challenge, the result and the sections.
        for (const int skip : {0, 1, 2}) {
            // `skip` is the number of the server's login messages that still get through before
            // the link drops, so 0 cuts it at the challenge and 2 at the sections.
            server.Fault("drop", Code::Login, {{"skip", skip}});
            Submit();
            EXPECT_EQ(AwaitBox(), "The server has closed the connection.") << skip;
            EXPECT_TRUE(dialog.Item("OK").IsEnabled());
            // With skip 2 the login was already accepted, so a Vosk may exist by then and has to
            // be removed again.
            EXPECT_TRUE(PumpUntil([] { return GetOpenVosks().empty(); }));
        }

        // Set inside the run, because start-up takes the timeout from the profile. RunApp puts the
        // default back at the end.
        SetTimeoutMs(100);
        // The clock stands still until the login has got as far as it will, so that only the silence ends the wait.
        CTestClock clock;
        // Before the challenge, and after the acceptance, when the Vosk waits for its sections.
        for (const int skip : {0, 2}) {
            server.Fault("withhold", Code::Login, {{"skip", skip}});
            // Counted before Submit, so that requests from earlier rounds cannot satisfy the wait
            // below.
            const size_t logins = server.Received(Code::Login).size();
            Submit();
            EXPECT_FALSE(dialog.Item("Connections...").IsEnabled());
            EXPECT_TRUE(PumpUntil([&] { return server.Received(Code::Login).size() > logins; }));
            // After the acceptance a Vosk is already open. Waiting for it makes sure that the
            // timeout strikes while the sections are missing and not earlier.
            if (skip > 0) {
                EXPECT_TRUE(PumpUntil([] { return !GetOpenVosks().empty(); }));
            }
            // Lets everything under way arrive first; the button that is still disabled then shows
            // that the login really is waiting.
            server.Sync();
            EXPECT_FALSE(dialog.Item("Connections...").IsEnabled());
            clock.Advance(GetLoginTimeoutMs());
            EXPECT_EQ(AwaitBox(), "The Vantrell server is currently unavailable.  Please try again later.") << skip;
            EXPECT_TRUE(dialog.Item("OK").IsEnabled());
            EXPECT_TRUE(dialog.Item("Connections...").IsEnabled());
            EXPECT_TRUE(HasSessions(server, 0));
            EXPECT_TRUE(PumpUntil([] { return GetOpenVosks().empty(); }));
        }
        // The failures above leave the dialog open, and the File Open command does not return
        // until it is closed.
        dialog.Item("Cancel").Click();
    });
}

TEST_F(OpenSession, AReturningUserTypesThePasswordFirst)
{
    CProfile().WriteString("Vantrell", "LastUser", "Ann Lee");
    Run(
        [&] {
            EXPECT_TRUE(dialog.Item(COpenSessionDlg::kPasswordId).HasFocus());
            TypeText("secret");
            EXPECT_EQ(dialog.Item(COpenSessionDlg::kNameId).Text(), "Ann Lee");
            // If the focus was wrong, the password went elsewhere and Return would not log in.
            // Cancel closes the dialog so that the run can end.
            if (HasFailure())
                return dialog.Item("Cancel").Click();
            PressKey(VK_RETURN);
        },
        [&] {
            ASSERT_EQ(GetOpenVosks().size(), 1u);
            EXPECT_EQ(server.Run("sessions", {{"user", "Ann Lee"}}).size(), 1u);
        });
}

TEST_F(OpenSession, CancelWhileTheSectionsAreAwaitedLeavesNoVosk)
{
    // Two login messages get through, so the Vosk exists before the dialog is done with it, and
    // Cancel has to dispose of it.
    server.Fault("withhold", Code::Login, {{"skip", 2}});
    Run(
        [&] {
            Submit();
            EXPECT_TRUE(PumpUntil([] { return !GetOpenVosks().empty(); }));
            server.Sync();
            dialog.Item("Cancel").Click();
        },
        [&] {
            EXPECT_TRUE(HasSessions(server, 0));
            EXPECT_TRUE(GetOpenVosks().empty());
            EXPECT_EQ(Setting("LastUser"), "");
        });
}

TEST_F(OpenSession, NeedsAConnection)
{
    SetConnections({""});
    Run([&] {
        Submit();
        EXPECT_TRUE(AwaitBox().starts_with("No server connections are configured."));
        dialog.Item("Cancel").Click();
    });
}

TEST_F(OpenSession, ANinthSessionIsRefused)
{
    const auto openByScript = [&](const char* user) {
        CVosk* vosk = OpenSessionFromString("tFirst,#" + server.GetAddress(), user, "secret");
        EXPECT_TRUE(vosk) << user;
        return vosk;
    };
    ASSERT_TRUE(RunApp([&](UiWindow frame) {
        std::vector<CVosk*> inUse;
        for (const char* user :
             {"Grace Holt", "Ben Okafor", "Eva Novak", "Carla Mendez", "David Lindqvist", "Jan Novak", "Priya Raman"}) {
            inUse.push_back(openByScript(user));
            // Marks the Vosk as in use. Each reference taken here is given back by ReleaseView at
            // the end, which closes the session.
            inUse.back()->AddViewRef();
        }

        // The eighth is not yet in use, so Open Session is offered, but there is no slot for its login.
        CVosk* eighth = openByScript("Marcus Webb");
        int shownTimes = 0;
        const CWhenShown shown("Open Session", [&](UiWindow window) {
            dialog = window;
            // An unexpected second showing is merely cancelled, so it cannot block the run, and
            // the count reveals it.
            if (++shownTimes == 1) {
                const size_t logins = server.Received(Code::Login).size();
                Submit();
                EXPECT_EQ(AwaitBox(), "Too many connections open.");
                // The count has not moved, so the client refuses before it sends anything to the
                // server.
                EXPECT_EQ(server.Received(Code::Login).size(), logins);
                EXPECT_TRUE(dialog.Item("OK").IsEnabled());
            }
            dialog.Item("Cancel").Click();
        });
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        EXPECT_EQ(shownTimes, 1);

        // Now all eight are in use, and the same command has to refuse at once, without showing
        // the dialog. The eighth must have survived the refused login for this call to work.
        eighth->AddViewRef();
        inUse.push_back(eighth);
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        EXPECT_EQ(boxes.Take(), Texts{"Too many connections open."});
        EXPECT_EQ(shownTimes, 1);
        EXPECT_TRUE(HasSessions(server, 8));

        for (CVosk* vosk : inUse)
            vosk->ReleaseView();
        EXPECT_TRUE(HasSessions(server, 0));
    }));
}

TEST_F(OpenSession, ALoginThatLosesTheLastSlotMeanwhileIsRefusedAndItsConnectionClosed)
{
    /// The other end of a Vosk that takes the last slot, and never speaks.
    class CSilentSession : public CSession {
        int Call() override { return 0; }
        // Reports success and drops the message, so the Vosk has a link that seems to work but
        // brings no reply.
        bool Send(const CFlat&, CRequestBracket*) override { return true; }
        void OnHangup(HangupReason) override {}
        void Hangup() override {}
        bool TakesSingleMessages() const override { return false; }
        void SetOption(uint16_t) override {}
    };

    ASSERT_TRUE(RunApp([&](UiWindow frame) {
        for (const char* user :
             {"Grace Holt", "Ben Okafor", "Eva Novak", "Carla Mendez", "David Lindqvist", "Jan Novak", "Priya Raman"})
            EXPECT_TRUE(OpenSessionFromString("tFirst,#" + server.GetAddress(), user, "secret")) << user;

        // Lives in this scope, so the Vosk built on it has to be gone before the scope ends;
        // Destroy and DeleteAllVosks below see to that.
        CSilentSession silent;
        // Weak, because the Vosk may be gone by the time it is to be destroyed, hence the test of
        // `last` there.
        WeakRef<CVosk> last;
        const CWhenShown shown("Open Session", [&](UiWindow window) {
            dialog = window;
            // The server holds back its acceptance while another Vosk takes the last slot.
            server.Fault("withhold", Code::Login, {{"skip", 1}});
            const size_t logins = server.Received(Code::Login).size();
            Submit();
            // The two messages are the request and the answer to the challenge. By now the client
            // has passed its first check for a slot, with seven of eight taken.
            EXPECT_TRUE(PumpUntil([&] { return server.Received(Code::Login).size() == logins + 2; }));
            last = CVosk::Create(std::make_unique<CClientConnection>(silent));
            server.Run("release");
            EXPECT_EQ(AwaitBox(), "Too many connections open.");
            EXPECT_TRUE(dialog.Item("OK").IsEnabled());
            // The server is left with the seven scripted logins; the silent Vosk has no session
            // there.
            EXPECT_TRUE(HasSessions(server, 7));
            dialog.Item("Cancel").Click();
        });
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        // Seven scripted Vosks and the silent one: the refused login has added none.
        EXPECT_EQ(GetOpenVosks().size(), 8u);
        if (last)
            last->Destroy(CloseReason::SessionLost);
        DeleteAllVosks();
        EXPECT_TRUE(HasSessions(server, 0));
    }));
}

} // namespace
