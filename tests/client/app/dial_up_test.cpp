#include "client/connect/open_session_dlg.h"
#include "client/vosk/model/message.h"
#include "client/vosk/model/open_vosks.h"
#include "client/vosk/model/section.h"
#include "client/vosk/model/vosk.h"
#include "platform/frames/command_ids.h"
#include "tests/client/app/running_app.h"
#include "tests/client/connect/profile_keys.h"
#include "tests/server/fixture/test_server.h"
#include "tests/support/pseudo_terminal.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

/// The client's modem on COM1 and the server's on COM2, which a dial joins.
struct CTelephoneLine {
    CTelephoneLine()
    {
        caller.line.UseAsPort(1);
        answerer.line.UseAsPort(2);
        caller.onData = [this](std::string_view bytes) { answerer.line.Write(bytes); };
    }

    bool IsAnswering() const { return std::ranges::count(answerer.commands, "ATS0=1") > 0; }

    void Connect()
    {
        answerer.line.onBytes = [this](std::string_view bytes) { caller.line.Write(bytes); };
        answerer.line.Write("\r\nRING\r\n\r\nCONNECT 9600\r\n");
    }

    CScriptedModem caller;
    CScriptedModem answerer;
};

CNodeRef FindChild(CVosk& vosk, CItem* parent, ItemId id)
{
    CNodeRef child = vosk.GetFirstChild(parent);
    while (child && AsItem(child)->GetId() != id)
        child = vosk.GetNextSibling(child);
    return child;
}

TEST(DialUp, ABusyLineLeadsBackToIdleAndACallLogsInReadsAndPosts)
{
    CTelephoneLine line;
    CTestServer server({"--transport", "modem", "--address", "COM2"});
    const ItemId id = server.Post("Ben Okafor", "Lounge", "Cake", "In the kitchen.");
    SetConnections({"aHome,1,9600,5550100,<9600 baud Hayes compatible"});

    const CWhenShown login("Open Session", [&](UiWindow dialog) {
        const auto status = [&] { return dialog.Item(COpenSessionDlg::kStatusId).Text(); };
        line.caller.answers["ATD"] = "\r\nBUSY\r\n";
        TypeText("Ann Lee\tsecret\n");
        ASSERT_TRUE(PumpUntil([&] { return dialog.Item("OK").IsEnabled(); }));
        EXPECT_EQ(status(), "Unable to establish session: Phone line busy");

        ASSERT_TRUE(PumpUntil([&] { return line.IsAnswering(); }));
        line.caller.answers["ATD"] = "\r\nCONNECT 9600\r\n";
        dialog.Item("OK").Click();
        ASSERT_TRUE(PumpUntil([&] { return std::ranges::count(line.caller.commands, "ATDT5550100") == 2; }));
        line.Connect();
    });

    RunApp([&](UiWindow frame) {
        frame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        ASSERT_EQ(GetOpenVosks().size(), 1u);
        CVosk& vosk = *GetOpenVosks()[0];

        const CNodeRef postBox = vosk.GetPostBox(AsItem(FindChild(vosk, nullptr, server.IdOf("Lounge"))));
        const CNodeRef subject = FindChild(vosk, AsItem(postBox), id);
        ASSERT_TRUE(subject && vosk.FetchItem(*AsItem(subject)));
        EXPECT_EQ(dynamic_cast<CMessage&>(*AsItem(subject)).GetText(), "In the kitchen.");

        const std::string text(3000, 'm');
        auto reply = std::make_unique<CMessage>();
        reply->SetText(text);
        ASSERT_TRUE(vosk.AddItem(AsItem(subject), std::move(reply), {}, {}, WaitMode::Wait));
        EXPECT_EQ(server.Run("children", {{"item", id}}).at(0).Text("text"), text);
    });
}

} // namespace
