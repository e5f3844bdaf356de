/*
 * Plays a user's session through the client's windows against a test server: log in, six steps of
 * work, log out. Run starts the steps only after a login that left a session open, and Step skips
 * those that follow a lost session. Two kinds of check run side by side. Expect covers results
 * that a fault may rightly spoil and is silent when m_mayFail is set, while the direct gtest
 * checks hold in every run: nothing waits for ever, no draft is lost, and whatever was reported as
 * done really is done.
 */
#include "tests/safety/session_script.h"

#include "client/admin/admin_requests.h"
#include "client/base/command_ids.h"
#include "client/connect/open_session_dlg.h"
#include "client/dialogs/compose_dlg.h"
#include "client/dialogs/posting_view.h"
#include "client/dialogs/reply_dlg.h"
#include "client/files/documents.h"
#include "client/view/search_frame.h"
#include "client/vosk/model/file_items.h"
#include "client/vosk/model/open_vosks.h"
#include "client/vosk/protocol/add_request.h"
#include "platform/core/diagnostics.h"
#include "platform/core/text.h"
#include "platform/frames/command_ids.h"
#include "platform/system/file_system.h"
#include "platform/window/clipboard.h"
#include "platform/window/message_loop.h"
#include "tests/support/test_environment.h"
#include "toolkit/outline/outline_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace {

constexpr char kDiscussion[] = "Lunch on Friday";
constexpr char kFolder[] = "Specifications";
constexpr char kDocument[] = "SERIAL.TXT";
// The closing newline is what starts the search, as Search presses no button for it.
constexpr char kSearchWords[] = "gauge\n";
constexpr size_t kUploadLength = 20000;

/// The list from which the reply is written. It lists nothing.
class CPostingPane : public COutlineView, public CPostingView {
public:
    CPostingPane() : COutlineView(15, 7, 8) {}

    COutlineView& GetPostingOutline() override { return *this; }
    void ShowPostingParent(CItem&) override {}
    void ShowPostingSection(CItem&) override {}
};

std::string Lower(std::string text)
{
    // The parameter is unsigned because tolower is undefined for negative values other than EOF,
    // which a plain char may hold.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

CSessionScript::CSessionScript(CTestServer& server, UiWindow frame, bool mayFail, bool bytesMayDiffer)
    : m_server(server), m_frame(frame), m_mayFail(mayFail), m_bytesMayDiffer(bytesMayDiffer), m_client(server)
{
    // Close a session that does not answer, and keep a draft whose link is lost.
    m_boxes.Prefer(IDYES);
}

void CSessionScript::Run()
{
    if (LogIn()) {
        Step("browse", &CSessionScript::Browse);
        Step("post", &CSessionScript::Post);
        Step("upload", &CSessionScript::Upload);
        Step("fetch", &CSessionScript::Fetch);
        Step("search", &CSessionScript::Search);
        Step("administer", &CSessionScript::Administer);
    }
    // Runs after a failed login too, since it also checks that no session is left behind.
    LogOut();
    // Boxes are normal in a run with faults; without faults, one left over at the end is a
    // failure.
    if (!m_mayFail) {
        EXPECT_EQ(TakeBoxes(), Texts{});
    }
}

void CSessionScript::Step(const char* name, void (CSessionScript::*step)())
{
    if (!IsOpen())
        return;
    SCOPED_TRACE(name);
    // Discards boxes from earlier steps, so that a step which checks for boxes sees only its own.
    TakeBoxes();
    try {
        (this->*step)();
    } catch (const std::exception& error) {
        // An exception ends this step alone and counts as an ordinary failure, which a run with
        // faults tolerates. A failed ASSERT likewise leaves only the step, and the next one still
        // starts if the session is open.
        Expect(false, error.what());
    }
}

void CSessionScript::Expect(bool succeeded, const char* what)
{
    if (!m_mayFail) {
        EXPECT_TRUE(succeeded) << what;
    }
}

bool CSessionScript::LogIn()
{
    bool accepted = false;
    // Must exist before the command below is sent: it plays the user while the dialog is up, and
    // accepted is read as soon as SendMessage returns.
    const CWhenShown login("Open Session", [&](UiWindow dialog) {
        dialog.Item(COpenSessionDlg::kNameId).Enter(kUser);
        dialog.Item(COpenSessionDlg::kPasswordId).Enter(CTestClient::kPassword);
        dialog.Item("OK").Click();
        // A login that fails says so and leaves the dialog open for another try.
        // The dialog ends once this has returned.
        const auto ended = [&] { return !dialog.IsVisible(); };
        ASSERT_TRUE(PumpUntil([&] { return ended() || dialog.Item("OK").IsEnabled(); })) << "the login never ended";
        accepted = ended();
        if (!accepted)
            dialog.Item("Cancel").Click();
    });
    m_frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    Expect(accepted, "login");
    const std::vector<CVosk*> vosks = GetOpenVosks();
    // A session can be lost right after its login was accepted, so there may be none to adopt.
    if (accepted && vosks.size() == 1)
        m_client.Adopt(*vosks[0]);
    if (!accepted) {
        EXPECT_TRUE(PumpUntil([] { return GetOpenVosks().empty(); })) << "a refused login left a session";
    }
    // Tells whether a session is open now, not whether the login was accepted, because the link
    // may have dropped in between.
    return IsOpen();
}

void CSessionScript::LogOut()
{
    if (IsOpen())
        m_frame->SendMessage(WM_COMMAND, Command::kCloseSession);
    // Checked whether or not the close command was sent, as a session lost earlier must disappear
    // as well.
    EXPECT_TRUE(PumpUntil([] { return GetOpenVosks().empty(); })) << "the session never closed";
    Settle();
}

void CSessionScript::Browse()
{
    // The login has opened the viewer.
    m_server.Sync();
    Expect(m_client.LoadChildren(nullptr).size() >= 2, "the root level");
    m_client.Load(kDiscussion);
    m_client.Load(kDocument);
}

void CSessionScript::Post()
{
    CItem& discussion = m_client.Load(kDiscussion);
    CPostingPane pane;
    ASSERT_TRUE(pane.Create(WS_CHILD, {0, 0, 300, 200}, m_frame.operator->(), 1));
    if (!CReplyDlg::Open(pane, m_client.Vosk(), discussion)) {
        // It gives up when the session closes while it fetches what the reply answers.
        Expect(false, "the reply dialog opens");
        // Holds in runs with faults too: a closed session is the only accepted reason for the
        // dialog not to open.
        EXPECT_FALSE(IsOpen()) << "the reply dialog does not open";
        return;
    }
    Settle();
    const UiWindow dialog = UiWindow::Find("Reply");
    ASSERT_TRUE(dialog.IsVisible());
    TypeText(kReplyText);
    dialog.Item("Post").Click();

    // The draft is hidden while the server has it. It comes back when that fails, or goes with the session.
    ASSERT_TRUE(PumpUntil([&] { return !dialog.Exists() || dialog.IsVisible(); })) << "the draft never came back";
    m_server.Sync();
    // A dialog that still exists means the post failed, so the text must be exactly what was
    // typed.
    if (dialog.Exists()) {
        Expect(false, "the reply was posted");
        EXPECT_EQ(dialog->GetDlgItemText(IDC_COMPOSE_MESSAGE), kReplyText) << "the draft changed";
        return;
    }
    const ControlRows replies = m_server.Run("children", {{"item", kDiscussion}});
    const bool stored =
        std::ranges::any_of(replies, [](const ControlLine& reply) { return reply.Text("text") == kReplyText; });
    // With the dialog gone, the reply has to be on the server or on the clipboard. An empty
    // clipboard gives no value and so never compares equal to the text.
    const bool offered = GetClipboardText() == std::optional<std::string>(kReplyText);
    EXPECT_TRUE(stored || offered) << "the draft is lost";
    Expect(stored, "the reply was posted");
}

void CSessionScript::Upload()
{
    CreateDirectory(TestPath("upload"));
    const std::string contents = MakeContents(kUploadLength);
    const std::string path = WriteTestFile("upload/sweep.bin", contents);
    const AddFileResult result = AddFileItem(m_client.Vosk(), m_client.Load(kFolder), path, "", AddMode::Ordinary);
    // Read at once, before messages are pumped, so that it names the item just added.
    const ItemId id = GetLastAddedItemId();
    ASSERT_TRUE(PumpUntil([&] { return !IsOpen() || m_client.Connection().GetTransferCount() == 0; }))
        << "the upload never ended";
    m_server.Sync();
    Settle();
    const Texts boxes = TakeBoxes();
    // Posted does not settle it, since the transfer may still be running then; a later failure
    // shows only as a box.
    Expect(result == AddFileResult::Posted && boxes.empty(), "the upload");
    if (result != AddFileResult::Posted || !boxes.empty() || !IsOpen())
        return;

    // Silence is success, so the server must have the whole file.
    const ControlRows revisions = m_server.Run("children", {{"item", id}});
    ASSERT_FALSE(revisions.empty()) << "a document that was posted without a complaint is not on the server";
    // Compared inside EXPECT_TRUE so that a mismatch does not print both 20000-byte contents, as
    // EXPECT_EQ would try to.
    EXPECT_TRUE(revisions.back().Text("contents") == contents) << "an upload without a complaint is not whole";
}

void CSessionScript::Fetch()
{
    CreateDirectory(TestPath("fetched"));
    const std::string destination = TestPath("fetched/serial.txt");
    const auto& document = m_client.Load<CFileDocument>(kDocument);
    // Stays empty until onDone runs, which keeps a fetch that never finished apart from one that
    // reported failure.
    std::optional<bool> succeeded;
    std::string fetchedPath;
    const FileError error = m_client.Vosk().OpenFileItem(document, {.destination = destination,
                                                                    .onDone =
                                                                        [&](bool done, const std::string& path) {
                                                                            succeeded = done;
                                                                            fetchedPath = path;
                                                                        },
                                                                    .wait = WaitMode::Wait});
    // There are three ways to end: the callback ran, the session closed, or the call itself
    // returned an error, in which case no callback is waited for.
    ASSERT_TRUE(PumpUntil([&] { return succeeded || !IsOpen() || error != FileError::None; }))
        << "the fetch never ended";
    Settle();
    Expect(error == FileError::None && succeeded == true, "the fetch");
    // Covers both the empty value and false; beyond this point the client has claimed success and
    // is held to it.
    if (succeeded != true)
        return;

    const ControlRows revisions = m_server.Run("children", {{"item", kDocument}});
    ASSERT_FALSE(revisions.empty());
    EXPECT_EQ(fetchedPath, destination);
    const std::string fetched = FileContents(fetchedPath);
    const std::string stored = revisions.back().Text("contents");
    // A corrupted reply may have altered bytes of the file itself, so only the length can be
    // compared then.
    if (m_bytesMayDiffer) {
        EXPECT_EQ(fetched.size(), stored.size()) << "a fetch that succeeded is not whole";
    } else {
        EXPECT_TRUE(fetched == stored) << "a fetch that succeeded is not whole";
    }
}

void CSessionScript::Search()
{
    m_frame->SendMessage(WM_COMMAND, Command::kSearch);
    Settle();
    if (!IsOpen())
        return;
    const auto* window = dynamic_cast<CSearchFrame*>(m_client.Vosk().GetSearchWindow());
    ASSERT_TRUE(window) << "no Search window";
    TypeText(kSearchWords);
    // Looks the window up afresh each time, because pumping messages can close the session or the
    // window. A missing window counts as ended.
    const auto ended = [&] {
        const auto* now = IsOpen() ? dynamic_cast<CSearchFrame*>(m_client.Vosk().GetSearchWindow()) : nullptr;
        return !now || !now->IsSearching();
    };
    // A search may take its time, and a silent server does not end it: the user can.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * GetTimeoutMs());
    while (!ended() && std::chrono::steady_clock::now() < deadline)
        PumpMessage();
    if (!ended()) {
        Expect(false, "the search ends");
        // The cast cannot give null here, since ended() was false and so the session is open and
        // its search window exists. No messages are pumped after the click, so Stop has to take
        // effect at once.
        UiWindow(*dynamic_cast<CSearchFrame*>(m_client.Vosk().GetSearchWindow())).Item("Stop").Click();
        ASSERT_TRUE(ended()) << "Stop does not end the search";
    }
    m_server.Sync();
    Expect(TakeBoxes().empty(), "the search");
}

void CSessionScript::Administer()
{
    CServerInfo hub;
    hub.name = kHubName;
    hub.type = ServerType::Tcp;
    hub.numericAddress = true;
    hub.address = "1.2";
    const AdminResult result = AddServer(m_client.Vosk(), hub);
    Expect(result == AdminResult::Done, "adding a server");
    // A refusal ends the step; after Done the server must list the new entry, even in a run with
    // faults.
    if (result != AdminResult::Done)
        return;
    m_server.Sync();
    const ControlRows servers = m_server.Run("servers");
    EXPECT_TRUE(std::ranges::any_of(servers, [](const ControlLine& row) {
        // Both names are lowered first, so a difference in case alone does not count as a missing
        // server.
        return Lower(row.Text("name")) == Lower(kHubName);
    })) << "a server that was added is not there";
    // The id was not set here, so a value other than 0 shows that AddServer filled it in.
    EXPECT_NE(hub.id, 0u);
}
