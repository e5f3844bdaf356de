/*
 * Plays one scripted session again and again, each time spoiling a reply, and checks that a cut or
 * lost reply is not applied to the client's model. Record plays the script untouched to learn the
 * number and lengths of the replies; the tests then call Browse with a tamper function that acts
 * at one index. GetApplied gives a letter for each reply at that same index, so the script in
 * Browse and the list in GetApplied have to keep the same order.
 */
#include "tests/client/vosk/vosk_fixture.h"

#include "client/vosk/model/message.h"
#include "client/vosk/model/open_vosks.h"

namespace {

class BrokenReplies : public CLoginFixture {
protected:
    /// Logs in, walks a section and a discussion, reads a subject and posts a reply, as far as the server lets it.
    void Browse(std::function<bool(CFlat&)> tamper)
    {
        LogOut();
        session = std::make_unique<CScriptedSession>();
        session->tamper = std::move(tamper);
        session->AnswerNext(RequestType::Login, {ChallengeReply()});
        // Rising by 2 makes each run fetch the read list. A login leaves the ordinal one higher,
        // so a run offered 2 ends at 3; the next is offered 4, whereas 3 would equal the file's
        // and GetReadList would not be sent.
        session->AnswerNextContinuation(
            {AcceptanceReply(m_ordinal += 2), OwnUserReply(), DefaultSections()[0], DefaultSections()[1]});
        session->AnswerNext(RequestType::GetReadList, {ReadListReply({21})});
        session->AnswerNext(RequestType::GetChildren, {FolderReply({0x2041, 15, 4}), PendingIdsReply({17, 18}),
                                                       SubjectReply({0x1001, 20, 4, 2, 0, 201}, "Start")});
        session->AnswerNext(RequestType::FetchItems, {UserReply(0x0001, 201, "Jones", "Bob")});
        session->AnswerNext(RequestType::GetChildrenRecursive,
                            {MessageReply({0x1021, 21, 20}), MessageReply({0x0001, 22, 21})});
        session->AnswerNext(RequestType::FetchItems, {SubjectReply({0x0002, 20, 4, 2, 0, 201}, " and rest")});
        session->AnswerNext(RequestType::AddItem, {AddedReply(30)});

        StartLogin();
        ASSERT_TRUE(PumpUntil([&] { return loginResult.has_value(); }));
        if (!vosk)
            return;
        vosk->RequestChildren(PostBox());
        Settle();
        if (CItem* const subject = vosk->FindCachedItem(20)) {
            vosk->GetFirstChild(subject);
            vosk->FetchItem(*subject);
            vosk->AddItem(subject, std::make_unique<CMessage>(), {}, {}, WaitMode::Wait);
        }
        Settle();
    }

    /// For each reply in turn, whether what it brings has been applied.
    std::string GetApplied() const
    {
        if (!vosk)
            return "no login";
        const auto* const folder = vosk->FindCachedItem(15);
        const auto* const subject = static_cast<CMessage*>(vosk->FindCachedItem(20));
        // Entries 0, 1, 2 and 4 are fixed: without those replies there must be no login, and a
        // vosk that opened all the same would fail ExpectNothingOf, which wants 'n'. Entry 12
        // turns 'y' even if only a part of the remaining text has been added.
        const bool applied[] = {
            true,
            true,
            true,
            connection->GetPersonalSection() != nullptr,
            true,
            connection->GetReadList().IsValid(),
            folder != nullptr,
            folder && folder->HasPendingIds(),
            subject != nullptr,
            connection->GetUserCache().Lookup(201) != nullptr,
            vosk->FindCachedItem(21) != nullptr,
            vosk->FindCachedItem(22) != nullptr,
            subject && (subject->IsComplete() || subject->GetText() != "Start"),
            subject && subject->GetChildCount() == 3,
        };
        std::string text;
        for (const bool is : applied)
            text += is ? 'y' : 'n';
        return text;
    }

    void ExpectNothingOf(size_t reply, const std::string& how) const
    {
        const std::string applied = GetApplied();
        EXPECT_TRUE(!vosk || applied.at(reply) == 'n') << "reply " << reply << how << ": " << applied;
        EXPECT_TRUE(!vosk || Tree(&Root()).find('*') == std::string::npos) << "reply " << reply << how;
        EXPECT_EQ(GetOpenVosks().size(), vosk ? 1u : 0u);
    }

    /// The length of each reply of an undisturbed run.
    std::vector<size_t> Record()
    {
        std::vector<size_t> lengths;
        Browse([&](CFlat& message) {
            lengths.push_back(message.GetLength());
            return true;
        });
        // This also keeps script and list in step: a fifteenth reply without an entry of its own
        // would fail here, with 15 letters expected and 14 given.
        EXPECT_EQ(GetApplied(), std::string(lengths.size(), 'y'));
        return lengths;
    }

    CMessageBoxes boxes;

private:
    uint32_t m_ordinal = 0;
};

constexpr size_t kJobIdLength = 3;

} // namespace

TEST_F(BrokenReplies, NothingOfACutReplyIsApplied)
{
    const std::vector<size_t> lengths = Record();
    for (size_t reply = 0; reply < lengths.size(); ++reply) {
        // The job id stays whole, and the last cut leaves out a single byte: a reply of 10 bytes
        // is cut at 3 to 9.
        for (size_t length = kJobIdLength; length < lengths[reply]; ++length) {
            Browse([&, count = size_t{0}](CFlat& message) mutable {
                if (count++ == reply)
                    message = CFlat(message.GetBuffer().first(length));
                return true;
            });
            Settle();
            ExpectNothingOf(reply, Format(" cut at %u", length));
        }
    }
}

TEST_F(BrokenReplies, TheLinkMayDropAtAnyReply)
{
    const size_t count = Record().size();
    for (size_t reply = 0; reply < count; ++reply) {
        Browse([&, seen = size_t{0}](CFlat&) mutable {
            if (seen++ < reply)
                return true;
            // Posted, so that the hangup comes after this function has returned and not in the
            // midst of a delivery. Replies after the lost one are withheld too, since seen goes on
            // counting.
            PostCall(kNoWindow, [&] { session->OnHangup(HangupReason::LinkLost); });
            return false;
        });
        Settle();
        ExpectNothingOf(reply, " lost");
        EXPECT_TRUE(!vosk || vosk->IsClosing());
    }
}
