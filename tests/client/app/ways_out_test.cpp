#include "client/app/upgrade_agent_dlg.h"
#include "client/automation/ole_items.h"
#include "client/base/command_ids.h"
#include "client/base/main_window.h"
#include "client/vosk/model/vosk.h"
#include "platform/dialogs/test_answers.h"
#include "platform/frames/mdi_child_wnd.h"
#include "platform/frames/mdi_frame_wnd.h"
#include "platform/system/file.h"
#include "platform/system/paths.h"
#include "platform/window/message_loop.h"
#include "tests/client/app/running_app.h"
#include "tests/server/fixture/test_client.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr char kCloseAll[] = "All open sessions will be closed.";
constexpr char kCloseOne[] = "Your Vantrell session will be closed.";
constexpr char kDiscard[] = "Your message has not been posted.  Do you want to discard it?";

/// Stands for a compose window with something written in it.
struct CDraft : CVoskListener {
    using CVoskListener::CVoskListener;
    bool HoldsUnpostedWork() const override { return true; }
    void OnVoskClosing(CloseReason) override { lost = true; }
    bool lost = false;
};

/// Upgrades a directory of the test's in place of the one that the test runs from.
class CRedirectedAgent : public CUpgradeAgent {
    void Upgrade(CVosk& vosk, const std::string&, int16_t offerId, CFlat& offer) override
    {
        CUpgradeAgent::Upgrade(vosk, TestPath("bin") + '/', offerId, offer);
    }
};

/// Ann's session, with the viewer open.
struct Session {
    UiWindow frame;
    CTestServer& server;
    CTestClient& client;
    WeakRef<CWnd> viewer;

    bool HasEnded() const { return !client.GetVosk() || client.GetVosk()->IsClosing(); }
};

struct Way {
    const char* name;
    /// Takes it, and tells whether the program has agreed that the sessions end.
    std::function<bool(Session&)> leave;
    /// The questions before the one about the draft.
    Texts questions;
    /// Nobody can be asked, and the user has closed the viewer.
    bool byScript = false;
};

bool OfferUpgrade(Session& session, const Texts& answers)
{
    CreateDirectory(TestPath("bin"));
    const CWhenShown prompt("Vantrell Upgrade Agent", [](UiWindow dialog) { dialog.Item("Upgrade Now").Click(); });
    session.server.Run("upgrade", {{"version", 7}, {"name1", "app.exe"}, {"contents1", "new"}});
    session.server.Sync();
    EXPECT_EQ(session.server.Received(Code::VersionOffer), answers);
    Settle();
    return session.HasEnded();
}

const Way kWays[] = {
    {"the last view's close",
     [](Session& session) {
         session.viewer->SendMessage(WM_CLOSE);
         Settle();
         return session.HasEnded();
     },
     {kCloseOne}},
    {"Close Session",
     [](Session& session) {
         session.frame->SendMessage(WM_COMMAND, Command::kCloseSession);
         Settle();
         return session.HasEnded();
     },
     {}},
    {"File > Exit",
     [](Session& session) {
         session.frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
         Settle();
         return session.HasEnded();
     },
     {kCloseAll}},
    {"the frame's close box",
     [](Session& session) {
         session.frame.Close();
         return session.HasEnded();
     },
     {kCloseAll}},
    {"the desktop's logout", [](Session&) { return QueryEndSession(); }, {kCloseAll}},
    // A draft puts the upgrade off, as Procrastinate does.
    {"Upgrade Now",
     [](Session& session) {
         const bool hasDraft = session.client.Vosk().HoldsUnpostedWork();
         return OfferUpgrade(session, hasDraft ? Texts{"01"} : Texts{"00", "04"});
     },
     {}},
    // The user closes the viewer, which a script's object outlasts, and then the script lets go of its objects.
    {"a script's release",
     [](Session& session) {
         auto application = std::make_shared<COleItems>();
         CVosk& vosk = session.client.Vosk();
         auto object = std::make_shared<COleItems>(ObjectKind::Vosk, application, nullptr, vosk, vosk.GetRootItem());
         session.viewer->SendMessage(WM_CLOSE);
         EXPECT_TRUE(PumpUntil([&] { return !session.viewer; }));
         object.reset();
         application.reset();
         Settle();
         return session.HasEnded();
     },
     {},
     true},
};

/// Runs the program with Ann logged in and her Explore window open, upgrades going to the test's directory.
void WithAnnExploring(const std::function<void(UiWindow frame, CTestServer& server, CTestClient& client)>& body)
{
    CTestServer server;
    RunApp([&](UiWindow frame) {
        CRedirectedAgent agent;
        CTestClient client(server);
        ASSERT_EQ(client.LogIn("Ann Lee"), ServerError::None);
        client.Vosk().ShowExplorer();
        server.Sync();
        body(frame, server, client);
    });
}

void Leave(const Way& way, bool withDraft)
{
    WithAnnExploring([&](UiWindow frame, CTestServer& server, CTestClient& client) {
        const WeakRef<CWnd> viewer = GetMainFrame()->MDIGetActive();
        ASSERT_TRUE(viewer);
        Session session{frame, server, client, viewer};
        std::optional<CDraft> draft;
        if (withDraft)
            draft.emplace(client.Vosk());

        // OK to every question about the sessions, and to the one about the draft its default.
        CMessageBoxes boxes;
        boxes.Prefer(IDOK);
        const bool ended = way.leave(session);
        Texts questions = way.questions;
        if (withDraft && !way.byScript)
            questions.push_back(kDiscard);
        EXPECT_EQ(boxes.Take(), questions);
        EXPECT_EQ(ended, !withDraft);
        if (!withDraft)
            return;

        ASSERT_TRUE(client.GetVosk());
        EXPECT_FALSE(client.Vosk().IsClosing());
        EXPECT_FALSE(draft->lost);
        EXPECT_EQ(draft->GetListenedVosk(), client.GetVosk());
        EXPECT_TRUE(frame.Exists());
        EXPECT_EQ(static_cast<bool>(viewer), !way.byScript);
    });
}

TEST(WaysOut, EachAsksBeforeADraftGoesAndNoKeepsTheSessionItsWindowsAndTheDraft)
{
    for (const Way& way : kWays) {
        for (const bool withDraft : {true, false}) {
            SCOPED_TRACE(testing::Message() << way.name << (withDraft ? " with a draft" : " without a draft"));
            Leave(way, withDraft);
        }
    }
}

TEST(WaysOut, AnUpgradeAsksAgainAboutADraftWrittenWhileItsFilesWereCopied)
{
    // The one that the user agreed to lose may go meanwhile, so that the number of drafts stays the same.
    for (const bool replacesAnother : {false, true}) {
        SCOPED_TRACE(replacesAnother ? "in the place of one given up" : "alone");
        WithAnnExploring([&](UiWindow frame, CTestServer& server, CTestClient& client) {
            std::optional<CDraft> givenUp;
            std::optional<CDraft> begun;
            if (replacesAnother)
                givenUp.emplace(client.Vosk());
            std::optional<CWhenShown> copying;
            CreateDirectory(TestPath("bin"));
            const CWhenShown prompt("Vantrell Upgrade Agent", [&](UiWindow dialog) {
                copying.emplace("Vantrell Upgrade Agent", [&](UiWindow) {
                    givenUp.reset();
                    begun.emplace(client.Vosk());
                });
                dialog.Item("Upgrade Now").Click();
            });
            CMessageBoxes boxes;
            if (replacesAnother)
                boxes.Answer(IDYES);
            server.Run("upgrade", {{"version", 7}, {"name1", "app.exe"}, {"contents1", "new"}});
            server.Sync();
            Settle();
            EXPECT_EQ(server.Received(Code::VersionOffer), (Texts{"00", "04"}));
            EXPECT_EQ(boxes.Take(), replacesAnother ? (Texts{kDiscard, kDiscard}) : Texts{kDiscard});
            ASSERT_TRUE(begun);
            EXPECT_FALSE(begun->lost);
            EXPECT_FALSE(client.Vosk().IsClosing());
            EXPECT_TRUE(frame.Exists());
            EXPECT_EQ(FileContents(JoinPath(TestPath("bin"), "app.exe")), "new");
        });
    }
}

} // namespace
