/*
 * Drives a connection through a fake session and compares what it delivers and sends with hex
 * texts. Receive feeds in a packet, and the test connection hands each message to a job or to the
 * fixture's handler. Both write to one list of events, so a test can check the order across jobs.
 * Outgoing messages end up in the session's list of what was sent. A job can run an action in the
 * middle of a reply, which is how the tests nest packets, waits and deletions. Job ids start at -1
 * on a new connection, and -1 is written FF FF FF.
 */
#include "platform/core/clock.h"
#include "platform/frames/app.h"
#include "platform/window/window.h"
#include "tests/common/test_connection.h"
#include "tests/support/hex.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_driver.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// A session without a transport. A test may change its kind and the outcome of its sends at any
// time through the two flags.
class CFakeSession : public CSession {
public:
    int Call() override { return 0; }
    void SetOption(uint16_t) override {}
    bool TakesSingleMessages() const override { return isModem; }
    PROTOCOLTYPE GetTransportType() const override { return isModem ? PROTOCOLTYPE::Modem : PROTOCOLTYPE::TcpIp; }
    void Hangup() override { OnHangup(HangupReason::Local); }
    // The reason goes straight to the owner of the receiver, so a receiver has to be attached
    // before a hangup.
    void OnHangup(HangupReason reason) override { GetReceiver()->GetOwner().SetState(reason); }

    bool Send(const CFlat& message, CRequestBracket*) override
    {
        // The message is noted even when the send is made to fail, so an entry here does not mean
        // success.
        sent.push_back(Hex(message.GetBuffer()));
        return sendsSucceed;
    }

    bool isModem = false;
    bool sendsSucceed = true;
    Texts sent;
};

/// Notes each reply's first byte and its end, and runs the action, if any, that a test has given for that byte.
class CNotingJob : public CSyncJob {
public:
    CNotingJob(CConnection& connection, JobId id, Texts& events) : CSyncJob(connection, id), m_events(events) {}

    void OnReply(CFlat& reply) override
    {
        // The action may delete the connection and this job with it. From then on the list is
        // reached through this local reference, not through the member.
        Texts& events = m_events;
        const uint8_t byte = reply.ReadU8();
        events.push_back(Format("%02X", byte));
        // Extracting moves the action out of the map. It runs once, a nested reply with the same
        // byte does not start it again, and it stays alive if it deletes the job.
        if (const auto action = actions.extract(byte)) {
            action.mapped()();
            events.push_back(Format("%02X returns", byte));
        }
    }

    void OnEnd(CFlat* end) override
    {
        // A null end means that this side ended the job, by a cancel or a closed connection,
        // without a message from the peer.
        m_events.push_back(Format(end ? "end %d" : "local end %d", GetId()));
        CSyncJob::OnEnd(end);
    }

    bool IsBackground() const override { return isBackground; }

    std::map<uint8_t, std::function<void()>> actions;
    bool isBackground = false;

private:
    Texts& m_events;
};

class Connection : public testing::Test {
protected:
    Connection()
    {
        connection->onOther = [this](CFlat& message) { events.push_back("[" + Hex(message.GetBuffer()) + "]"); };
    }

    CNotingJob& AddJob() { return connection->AddJob<CNotingJob>(connection->NewJobId(), events); }
    static CFlat Zeros(size_t count) { return CFlat(std::vector<uint8_t>(count)); }
    Texts TakeSent() { return std::exchange(session.sent, {}); }

    // Gives the session one raw packet and returns how many messages were taken from it, which is
    // 0 once the connection is gone.
    int Receive(std::string_view hex)
    {
        CFlat packet = FlatOf(hex);
        return session.Receive(packet);
    }

    // The order of the members matters. The connection is destroyed first, while the session it
    // uses and the list its jobs write to still exist.
    Texts events;
    CFakeSession session;
    std::unique_ptr<CTestConnection> connection = std::make_unique<CTestConnection>(session);
};

/// A main window that does with deferred messages what the main frame does.
class CDeferringApp : public CWinApp {
public:
    // Deferred messages come through the main window, so this object has to live for as long as a
    // test expects them to be dispatched.
    CDeferringApp()
    {
        m_window.CreateEx(0, kPlainWindowClass, {}, WS_POPUP, {});
        SetMainWnd(&m_window);
    }

private:
    struct : CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            // The number of a registered message is known only at run time, so it is compared here
            // and cannot be a case label.
            if (message != RegisterWindowMessage("QBMsgRcvd"))
                return CWnd::WindowProc(message, wParam, lParam);
            FromParam<CDeferredMessage>(lParam)->Dispatch();
            return 0;
        }
    } m_window;
};

} // namespace

// A packet is 7F, a 16-bit count with the low byte first, and then the length and bytes of each
// message. Anything that does not start with 7F is a single message. The count is no more than an
// upper bound: 7F FF FF 01 0A 05 0B announces 65535 messages, yields 0A and stops at the next one,
// which claims 5 bytes but has 1.
TEST_F(Connection, SplitsPacketsIntoTheirWholeMessages)
{
    const struct {
        const char* packet;
        Texts messages;
    } cases[] = {
        {"7F 00 00", {}},
        {"05 01 02", {"[05 01 02]"}},
        {"7F 02 00 01 0A 01 0B", {"[0A]", "[0B]"}},
        {"7F FF FF 01 0A 05 0B", {"[0A]"}},
        {"7F 01 00 FF FF FF 0A", {}},
        {"7F 01", {}},
        {"", {}},
    };
    for (const auto& [packet, messages] : cases) {
        EXPECT_EQ(Receive(packet), std::ssize(messages)) << packet;
        EXPECT_EQ(std::exchange(events, {}), messages) << packet;
    }
}

// Over TCP/IP the head and body are joined to one message of 3 bytes, which shares a packet with
// 09. Once the session is a modem, the same pieces leave as the bare message 05 01 02. A body of
// kMaxLength with a head before it is too long, so it is refused and nothing of it is sent.
TEST(FlatBatch, AMessageGivenInTwoPiecesLeavesAsAWholeOne)
{
    CFakeSession session;
    CFlatBatch batch(&session, 8000);
    const CFlat head = FlatOf("05");
    const CFlat body = FlatOf("01 02");
    EXPECT_TRUE(batch.Queue(head, body));
    EXPECT_TRUE(batch.SendNow(FlatOf("09"), CFlat()));
    session.isModem = true;
    EXPECT_TRUE(batch.SendNow(head, body));
    EXPECT_FALSE(batch.SendNow(head, CFlat().WriteBytes(std::vector<uint8_t>(CFlat::kMaxLength))));
    EXPECT_EQ(session.sent, (Texts{"7F 02 00 03 05 01 02 01 09", "05 01 02"}));
}

// The limit is 32756 bytes with the head included, so 32757 in one piece and 1 + 32756 in two are
// both refused. The refusals do not lose the queued 01, which leaves ahead of the longest message.
// In a packet that message's length is written FF F4 7F: FF, then 0x7FF4 = 32756.
TEST(FlatBatch, AMessageTooLongIsRefusedAloneOverEverySession)
{
    for (const bool isModem : {false, true}) {
        CFakeSession session;
        session.isModem = isModem;
        CFlatBatch batch(&session, 8000);
        EXPECT_TRUE(batch.Queue(FlatOf("01"))) << isModem;
        EXPECT_FALSE(batch.SendNow(CFlat(std::vector<uint8_t>(32757, 0xEE)))) << isModem;
        EXPECT_FALSE(batch.Queue(FlatOf("02"), CFlat(std::vector<uint8_t>(32756, 0xEE)))) << isModem;
        EXPECT_TRUE(batch.SendNow(CFlat(std::vector<uint8_t>(32756, 0xEE)))) << isModem;

        const std::string longest = Hex(std::vector<uint8_t>(32756, 0xEE));
        const Texts sent = isModem ? Texts{"01", longest} : Texts{"7F 01 00 01 01", "7F 01 00 FF F4 7F " + longest};
        EXPECT_TRUE(session.sent == sent) << isModem;
    }
}

TEST_F(Connection, QueuedMessagesLeaveWithTheNextSendOrAboveTheLimit)
{
    EXPECT_TRUE(connection->Queue(FlatOf("01")));
    EXPECT_TRUE(connection->Send(FlatOf("02 03")));
    EXPECT_EQ(TakeSent(), Texts{"7F 02 00 01 01 02 02 03"});
    // The messages count with 1 + 2 bytes; the 5 bytes of framing around them do not.
    EXPECT_EQ(connection->GetBytesSent(), 3u);

    // 8000 bytes stay in the queue. One byte more makes 8001 and pushes both messages out in one
    // packet.
    connection->Queue(Zeros(8000));
    EXPECT_EQ(TakeSent(), Texts{});
    connection->Queue(FlatOf("04"));
    EXPECT_TRUE(TakeSent() == Texts{"7F 02 00 FF 40 1F " + Hex(Zeros(8000).GetBuffer()) + " 01 04"});
}

TEST_F(Connection, NoPacketOutgrowsTheTransport)
{
    connection->Queue(FlatOf("01"));
    EXPECT_TRUE(connection->Send(Zeros(32756)));
    const Texts sent = TakeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "7F 01 00 01 01");
    // 3 bytes of packet header, 3 of length and 32756 of message make 32762. The queued 01 had to
    // leave before it in a packet of its own.
    EXPECT_EQ(FromHex(sent[1]).size(), 32762u);

    EXPECT_FALSE(connection->Send(Zeros(32757)));
    EXPECT_EQ(TakeSent(), Texts{});
}

TEST_F(Connection, ReadMarksRideAtTheEndOfAPacket)
{
    CClientEnvelope& sender = connection->GetSender();
    sender.AddPendingId(0x01020304);
    connection->Send(FlatOf("01"));
    sender.AddPendingId(5);
    connection->Send(FlatOf("02"));
    sender.FlushPendingIds();
    sender.AddPendingId(6);
    sender.FlushPendingIds();
    // Ids take 4 bytes each, low byte first, behind 3C and a 16-bit count. The first id is not in
    // the packet of 01 but rides with 5 behind 02, in a message of 1 + 2 + 2 * 4 = 11 bytes, hence
    // 0B. The first flush adds no packet, as no ids are left by then; the second sends 6 alone.
    EXPECT_EQ(TakeSent(), (Texts{"7F 01 00 01 01", "7F 02 00 01 02 0B 3C 02 00 04 03 02 01 05 00 00 00",
                                 "7F 01 00 07 3C 01 00 06 00 00 00"}));

    // The 64th id makes them all leave without a flush. Equal ids are not merged: 64 zeros take
    // 256 bytes, and the 3 bytes before them make the length 259, written FF 03 01.
    for (int count = 0; count < 64; ++count) {
        EXPECT_EQ(session.sent, Texts{});
        sender.AddPendingId(0);
    }
    EXPECT_EQ(TakeSent(), Texts{"7F 01 00 FF 03 01 3C 40 00 " + Hex(Zeros(256).GetBuffer())});
}

TEST_F(Connection, AModemSessionSendsSinglyAndDeliversFromTheMainLoop)
{
    const CDeferringApp app;
    session.isModem = true;
    // On a modem even a queued message leaves without a 7F header and in a send of its own.
    connection->Queue(FlatOf("01"));
    connection->Send(FlatOf("02"));
    EXPECT_TRUE(connection->Flush());
    EXPECT_EQ(TakeSent(), (Texts{"01", "02"}));

    // The action runs the message loop inside the first reply. Meanwhile 05 gets through, as it
    // belongs to no job, but A2 waits until its job's handler has returned.
    AddJob().actions[0xA1] = Settle;
    for (const char* message : {"FF FF FF A1", "FF FF FF A2", "05"})
        Receive(message);
    EXPECT_EQ(events, Texts{});
    Settle();
    EXPECT_EQ(std::exchange(events, {}), (Texts{"A1", "[05]", "A1 returns", "A2"}));

    // The connection is deleted while 06 still waits for the loop, and the deferred message must
    // then be dropped.
    Receive("06");
    connection.reset();
    Settle();
    EXPECT_EQ(events, Texts{});
}

TEST_F(Connection, JobIdsCountDownAndSkipThosePending)
{
    EXPECT_EQ(AddJob().GetId(), -1);
    EXPECT_EQ(AddJob().GetId(), -2);
    // Ids that were handed out but got no job do not count as taken. After -32768 the numbers
    // start over, and since -1 and -2 still have jobs, the next free one is -3.
    for (int id = -3; id >= -32768; --id)
        ASSERT_EQ(connection->NewJobId(), id);
    EXPECT_EQ(connection->NewJobId(), -3);

    const RequestType markAllRead{59};
    EXPECT_FALSE(connection->HasJobOfType(markAllRead));
    // Using the pending id -1 again is expected to raise an assertion, yet the job is added and
    // can be found by its type.
    const CExpectAssertions idIsTaken;
    const CJob& job = connection->AddJob<CJob>(-1, markAllRead);
    EXPECT_EQ(connection->FindJobOfType(markAllRead), &job);
}

// The first cancel sends 12, the job's id and 00, and the job gets a null end. After a remote
// hangup nothing can be sent, so the second job stays pending: Cancel alone does not guarantee
// that a job is gone.
TEST_F(Connection, CancelEndsAJobOnlyWhenThePeerCouldBeTold)
{
    AddJob().Cancel();
    EXPECT_EQ(TakeSent(), Texts{"7F 01 00 05 12 FF FF FF 00"});
    EXPECT_EQ(events, Texts{"local end -1"});

    connection->SetState(HangupReason::Remote);
    AddJob().Cancel();
    EXPECT_EQ(TakeSent(), Texts{});
    EXPECT_TRUE(connection->HasJob(-2));
}

// It is the cancel's own send that fails. That closes the connection with the reason Local and
// ends the three jobs in the order they were added, the cancelled one included, each once. The
// session is detached afterwards, so 05 is not delivered and queueing fails. One log line covers
// all the jobs.
TEST_F(Connection, AFailedSendClosesItAndEndsEveryJobOnce)
{
    const CLogCapture log;
    AddJob().isBackground = true;
    AddJob();
    session.sendsSucceed = false;
    AddJob().Cancel();

    Receive("05");
    EXPECT_FALSE(connection->Queue(FlatOf("01")));
    EXPECT_EQ(events, (Texts{"local end -1", "local end -2", "local end -3"}));
    EXPECT_EQ(connection->GetState(), HangupReason::Local);
    EXPECT_EQ(connection->GetSession(), nullptr);
    EXPECT_EQ(log.Count("Job(s) were pending at connection termination."), 1);
}

TEST_F(Connection, BackgroundJobsEndWithoutALogLine)
{
    const CLogCapture log;
    AddJob().isBackground = true;
    connection->SetState(HangupReason::Remote);
    EXPECT_FALSE(connection->HasJob(-1));
    EXPECT_EQ(log.Count("were pending"), 0);
}

// While the handler of A1 runs, messages for job -1 are held back: A2 from the outer packet, A3
// and the end from the nested one. Those for job -2 pass, B1 before B2, because the rest of the
// outer packet goes ahead of the nested one. The held messages follow in their order of arrival.
TEST_F(Connection, AHandlerThatWaitsIsNotOvertakenByItsOwnJob)
{
    AddJob().actions[0xA1] = [&] { Receive("7F 03 00  04 FF FF FF A3  04 12 FF FF FF  04 FF FE FF B2"); };
    AddJob();
    Receive("7F 03 00  04 FF FF FF A1  04 FF FF FF A2  04 FF FE FF B1");
    EXPECT_EQ(events, (Texts{"A1", "B1", "B2", "A1 returns", "A2", "A3", "end -1"}));
}

// Type 52, which is 34 in hexadecimal, belongs to job 0, so A2 waits for the handler of A1 just as
// a reply would. 05 has no job and passes at once.
TEST_F(Connection, NotificationsForAJobAreHeldBackLikeItsReplies)
{
    connection->AddJob<CNotingJob>(0, events).actions[0xA1] = [&] { Receive("7F 02 00  02 34 A2  01 05"); };
    Receive("34 A1");
    EXPECT_EQ(events, (Texts{"A1", "[05]", "A1 returns", "A2"}));
}

// B1 stands behind A1 in the packet and has to be delivered while the handler of A1 is still
// waiting, or the wait could not succeed.
TEST_F(Connection, AHandlerCanWaitForAReplyOfTheSamePacket)
{
    CNotingJob& waiter = AddJob();
    CNotingJob& awaited = AddJob();
    waiter.actions[0xA1] = [&] { EXPECT_TRUE(awaited.Wait()); };
    awaited.actions[0xB1] = [&] { awaited.SetDone(); };
    Receive("7F 02 00  04 FF FF FF A1  04 FF FE FF B1");
    EXPECT_EQ(events, (Texts{"A1", "B1", "B1 returns", "A1 returns"}));
}

// The end is held back together with the reply, so a suspended job cannot end before it has seen
// A1.
TEST_F(Connection, ASuspendedJobGetsItsMessagesWhenItResumes)
{
    CNotingJob& job = AddJob();
    job.Suspend();
    Receive("7F 03 00  04 FF FF FF A1  04 12 FF FF FF  01 05");
    EXPECT_EQ(events, Texts{"[05]"});
    job.Resume();
    EXPECT_EQ(events, (Texts{"[05]", "A1", "end -1"}));
}

// The rest of the packet, 05, goes down with the connection. The handler still finishes, since
// CNotingJob does not touch its members after the action.
TEST_F(Connection, AHandlerMayDeleteItInTheMiddleOfAPacket)
{
    AddJob().actions[0xA1] = [&] { connection.reset(); };
    Receive("7F 02 00  04 FF FF FF A1  01 05");
    Settle();
    EXPECT_EQ(Receive("06"), 0);
    EXPECT_EQ(events, (Texts{"A1", "A1 returns"}));
}

// What counts is whether SetDone was called. Deleting the job or the whole connection right after
// it leaves the result true, while a deletion or a hangup without it gives false.
TEST_F(Connection, AWaitSucceedsExactlyWhenTheJobWasDone)
{
    const CTestClock clock;
    const struct {
        std::function<void(CNotingJob&)> meanwhile;
        bool result;
    } cases[] = {
        {[](CNotingJob& job) { job.SetDone(); }, true},
        {[](CNotingJob& job) { job.SetDone(), job.Delete(); }, true},
        {[&](CNotingJob& job) { job.SetDone(), connection.reset(); }, true},
        {[](CNotingJob& job) { job.Delete(); }, false},
        {[&](CNotingJob&) { session.OnHangup(HangupReason::Remote); }, false},
        {[&](CNotingJob&) { connection.reset(); }, false},
    };
    for (const auto& test : cases) {
        connection = std::make_unique<CTestConnection>(session);
        CNotingJob& job = AddJob();
        // The call is posted so that it runs inside the message loop of the wait below. It may
        // delete the job, which is therefore not used after the wait.
        PostCall(kNoWindow, [&] { test.meanwhile(job); });
        EXPECT_EQ(job.Wait(), test.result) << &test - cases;
    }
}

TEST_F(Connection, TheSupervisorDecidesWhenAWaitIsGivenUp)
{
    struct CSupervisor : CWaitSupervisor {
        CSupervisor(Texts& events, int64_t closingTick) : events(events), closingTick(closingTick) {}
        ~CSupervisor() override { events.push_back("wait over"); }
        bool IsClosing() const override { return GetTickCount() >= closingTick; }
        bool CloseIfNotResponding(int64_t start, int64_t limit) override { return GetTickCount() - start > 2 * limit; }

        Texts& events;
        int64_t closingTick;
    };

    // Idle time advances in steps of 1000, so a wait ends at the first step that meets its
    // condition. The first supervisor closes at 3000. The second gives up beyond twice the limit
    // of 10'000, which is at 21'000. Without a supervisor the limit itself has to be exceeded,
    // which happens at 11'000.
    CTestClock clock;
    clock.SetIdleStep(1000);
    SetTimeoutMs(10'000);
    const auto timeWait = [&](std::unique_ptr<CWaitSupervisor> supervisor) {
        const int64_t start = GetTickCount();
        connection->supervisor = std::move(supervisor);
        EXPECT_FALSE(AddJob().Wait());
        return GetTickCount() - start;
    };
    EXPECT_EQ(timeWait(std::make_unique<CSupervisor>(events, GetTickCount() + 3000)), 3000);
    EXPECT_EQ(timeWait(std::make_unique<CSupervisor>(events, INT64_MAX)), 21'000);
    EXPECT_EQ(timeWait(nullptr), 11'000);
    // Both supervisors were destroyed by the end of their waits; the third wait had none.
    EXPECT_EQ(events, Texts(2, "wait over"));
}
