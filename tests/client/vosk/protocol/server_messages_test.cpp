/*
 * Hands raw server messages to a client that is logged in, or still logging in, and checks its
 * answers, windows, log lines and section flags. The first byte of a message decides how it is
 * handled, and the rest are its fields. The fixture also serves as the upgrade service: AskUser()
 * and Upgrade() note their calls in `events`, so a test sees which offers reached the user and
 * which were carried out.
 */
#include "tests/client/vosk/vosk_fixture.h"

#include "client/vosk/protocol/protocol_services.h"
#include "platform/system/profile.h"
#include "tests/support/log_capture.h"

namespace {

class ServerMessages : public CVoskFixture, public CUpgradeService {
protected:
    void Receive(std::string_view hex) { session->Deliver({FlatOf(hex)}); }

    UpgradeStatus AskUser(CVosk&, const std::string&, uint16_t version) override
    {
        events.push_back(Format("offered %u", version));
        // The event is noted first, as `choose` may log out. A test must set `choose` before an
        // offer gets this far, which one of a skipped version does not.
        return choose();
    }

    void Upgrade(CVosk&, const std::string&, int16_t offerId, CFlat& offer) override
    {
        events.push_back(Format("upgrade %d: %s", offerId, Hex(offer.GetUnread())));
    }

    CMessageBoxes boxes;
    std::function<UpgradeStatus()> choose;
    Texts events;
};

} // namespace

TEST_F(ServerMessages, UnknownJobsAreLoggedAndUnknownCodesEndTheSession)
{
    const CLogCapture log;
    // `FF F7 FF` is the compact form of -9, the job id in both log lines. None of these messages,
    // not even the empty one, may close the vosk.
    for (const char* hex : {"FF F7 FF 00", "12 FF F7 FF", "00", "11 01", "17", "28", ""})
        Receive(hex);
    EXPECT_EQ(log.Count("Client could not find jobid -9"), 1);
    EXPECT_EQ(log.Count("Server could not find jobid -9"), 1);
    EXPECT_FALSE(vosk->IsClosing());

    Receive("63");
    // Comes after the unknown code 63 has ended the session, so it must not flag section 3.
    Receive("39 03000000");
    EXPECT_EQ(viewer.closeRequests, 1);
    EXPECT_TRUE(TakeNotices().at(0).ends_with("[diagnostic: bad request]"));
    EXPECT_FALSE(Root().HasNewItems());
}

TEST_F(ServerMessages, AQuestionIsAnsweredWithItsButton)
{
    boxes.Answer(IDNO);
    // 24 is the Windows message box style MB_YESNO with the question icon, and 0151 is a text of
    // one character, Q. The answer repeats 1E and adds the button: IDNO is 7.
    Receive("1E 24 0151");
    EXPECT_EQ(boxes.All().at(0).caption, "Message from Server");
    EXPECT_EQ(boxes.Take(), Texts{"Q"});
    EXPECT_EQ(session->TakeSent(), Texts{"1E 07"});
}

TEST_F(ServerMessages, NoticesShareOneWindowThatOutlastsTheSession)
{
    const auto find = [] { return UiWindow::Find("Message From Vantrell Server"); };
    Receive("1E 40 0141");
    const UiWindow first = find();
    // The window found for the first notice must now show this one. Its text is the two bytes 42
    // 26, and the ampersand stays single.
    Receive("1E 00 024226");
    EXPECT_EQ(first.Item(2125).Text(), "B&");
    first.Item("OK").Click();
    EXPECT_FALSE(find().Exists());

    Receive("1E 40 0143");
    LogOut();
    EXPECT_EQ(find().Item(2125).Text(), "C");
    find().Close();
    EXPECT_FALSE(find().Exists());
}

TEST_F(ServerMessages, OnlyLoadedSectionsAreFlagged)
{
    LoadChildren(PostBox(), {FolderReply({0x0001, 15, 4})});
    // An id that is not loaded, one with all bits set, and a cut one: 0300 lacks two bytes and
    // must not pass for section 3.
    for (const char* hex : {"39 63000000", "39 FFFFFFFF", "39 0300"})
        Receive(hex);
    // Item 15 is loaded, but it is a folder and not a section.
    Receive("39 0F000000");
    EXPECT_FALSE(Loaded(15).HasNewItems() || Root().HasNewItems());

    Receive("3A 03000000");
    EXPECT_TRUE(Root().HasNewInSubsections() && !Root().HasNewItems());
    Receive("39 03000000");
    EXPECT_TRUE(Root().HasNewItems() && Loaded<CSection>(3).HasRequestState(SectionRequestState::NewItemsAnnounced));
    EXPECT_EQ(viewer.TakeChanges(), (Texts{"3:2", "3:2"}));
}

TEST_F(ServerMessages, ATagUpdateReopensAListThatIsNotBeingFetched)
{
    LoadChildren(PostBox(), {SubjectReply({0x3041, 20, 4}), SubjectReply({0x0001, 30, 4})});
    // Flags 0x2041 expect another reply, which does not come, so the list below 20 stays in the
    // middle of its fetch and shows as *. The update for 20 leaves it alone, and the one for 30
    // (1E) drops the list there.
    LoadChildren(Loaded(20), {MessageReply({0x2041, 21, 20})});
    Receive("23 63000000 06 14000000");
    Receive("23 63000000 06 1E000000");
    EXPECT_EQ(Tree(PostBox().GetFirstChild()), "20(21 *) 30(...)");
}

TEST_F(ServerMessages, AnOfferIsPutToTheUserUnlessItsVersionWasSkipped)
{
    GetProtocolServices().upgrades = this;
    CProfile().WriteInt("Vantrell", "SkipVersion", 5);
    // Version 5 is the skipped one, so the answer is 02 and nobody is asked.
    Receive("2C 07 0500");
    choose = [] { return UpgradeStatus::Later; };
    Receive("2C 08 0600");
    choose = [] { return UpgradeStatus::Started; };
    Receive("2C 09 0600 0001");
    // Logs out while the question is open. Although the user agrees, offer 10 must then lead to
    // neither an answer nor an upgrade.
    choose = [&] {
        LogOut();
        return UpgradeStatus::Started;
    };
    Receive("2C 0A 0700");

    EXPECT_EQ(session->TakeSent(), (Texts{"07 02", "08 01"}));
    EXPECT_EQ(events, (Texts{"offered 6", "offered 6", "upgrade 9: 00 01", "offered 7"}));
}

TEST_F(ServerMessages, NotificationsMayComeBeforeThereIsAVosk)
{
    StartLogin();
    session->TakeSent();
    for (const char* hex : {"23 63000000 06 03000000", "27 63000000 07", "34 FF", "39 03000000", "3A 03000000"})
        Receive(hex);
    // Without a vosk nobody is asked, and the answer is 01, the same as for Later. A skipped
    // version gets 02 here too.
    Receive("2C 07 0600");
    CProfile().WriteInt("Vantrell", "SkipVersion", 6);
    Receive("2C 08 0600");
    Receive("1E 01 0151");
    EXPECT_EQ(session->TakeSent(), (Texts{"07 01", "08 02", "1E 01"}));

    Receive("63");
    EXPECT_TRUE(session->IsHungUp());
    EXPECT_EQ(TakeNotices().size(), 1u);
    EXPECT_EQ(loginResult, ServerError::Closed);
}
