/*
 * Checks the packet framing, then one caller against literal bytes, then a caller and an answerer
 * talking through a relay. LinkOnTheWire places its call in SetUp, so a test begins with a Call
 * frame on its way and uses Connect to take it and accept. Link connects both sides in SetUp;
 * Relay then cuts each side's output into frames, shows them to m_damage when that is set, and
 * writes what is left to the other line.
 */
#include "tests/async/link_fixture.h"

#include <random>
#include <utility>

namespace {

/// The calling side on a cable, against literal bytes.
class LinkOnTheWire : public CLinkFixture {
protected:
    void SetUp() override
    {
        // In this mode the Call frame is the first thing on the line, with no modem commands
        // before it.
        Set("LocalMode", "1");
        m_line.UseAsPort(1);
        m_caller = std::make_unique<CCaller>(OnPort(1));
        ASSERT_EQ(m_caller->Call(), 0);
    }

    std::string TakeSent(size_t count)
    {
        EXPECT_TRUE(PumpUntil([&] { return m_line.received.size() >= count; }));
        const std::string hex = HexOf(m_line.received.substr(0, count));
        m_line.received.erase(0, count);
        return hex;
    }

    void Connect()
    {
        ASSERT_EQ(TakeSent(11), "10 02 43 00 02 10 03 64 BF 10 04");
        Answer({PacketType::Accept});
        ASSERT_EQ(m_caller->AwaitOutcome(), "connected");
    }

    void Answer(const CAsyncPacket& packet) { m_line.Write(packet.Encode()); }

    /// What was sent within the time, as "D0 S1".
    std::string SentWithin(int64_t milliseconds)
    {
        Pass(milliseconds);
        std::string packets, body;
        CFrameDecoder decoder;
        // The buffer is emptied, so each call reports just what has not been taken yet, including
        // bytes that were there before the wait. A frame cut off at the end is lost with the
        // decoder.
        for (const char byte : std::exchange(m_line.received, {})) {
            if (decoder.Take(byte, body) == LinkResult::Success)
                packets += Format("%c%d ", body[0], CAsyncPacket::Parse(body)->number);
        }
        return std::string(Trim(packets));
    }

    CPseudoTerminal m_line;
    std::unique_ptr<CCaller> m_caller;
};

/// Both sides, joined by a relay that can lose and damage frames.
class Link : public CLinkFixture {
protected:
    void SetUp() override
    {
        Set("LocalMode", "1");
        for (int side = 0; side < 2; ++side) {
            m_lines[side].UseAsPort(side + 1);
            m_lines[side].onBytes = [this, side](std::string_view bytes) { Relay(side, bytes); };
        }
        m_caller = std::make_unique<CCaller>(OnPort(1));
        m_answerer = std::make_unique<CAnswerer>(OnPort(2));
        Connect();
    }

    void Connect()
    {
        ASSERT_TRUE(m_answerer->Listen());
        ASSERT_EQ(m_caller->Call(), 0);
        ASSERT_EQ(m_caller->AwaitOutcome(), "connected");
        ASSERT_EQ(m_answerer->AwaitOutcome(), "connected");
    }

    void Relay(int side, std::string_view bytes)
    {
        std::string& frame = m_frames[side];
        for (const char byte : bytes) {
            // Bytes may come in pieces, so the frame is kept between calls. The subtraction below
            // yields the number of DLEs plus 2: a single DLE gives 3, which is odd and ends the
            // frame, while a doubled one gives 4 and is content.
            frame += byte;
            // An odd number of DLEs before an EOT ends a frame.
            if (byte != 0x04 || (frame.size() - frame.find_last_not_of('\x10', frame.size() - 2)) % 2 == 0)
                continue;
            if (m_damage)
                m_damage(frame);
            m_lines[1 - side].Write(std::exchange(frame, {}));
        }
    }

    CPseudoTerminal m_lines[2];
    std::string m_frames[2];
    std::function<void(std::string&)> m_damage;
    // Declared after the lines, the sessions are destroyed before them.
    std::unique_ptr<CCaller> m_caller;
    std::unique_ptr<CAnswerer> m_answerer;
};

} // namespace

TEST(Frames, AreStuffedAndFoundAmongNoise)
{
    // The number 0x1013 needs both kinds of stuffing: 0x10 is doubled and 0x13 goes out as 10 53.
    const std::string ack = BytesOf("10 02 2B 01 10 10 10 53 10 03 3F 40 10 04");
    EXPECT_EQ((CAsyncPacket{PacketType::Ack, 0x1013, 1}.Encode()), ack);

    // In turn: an ack after noise and a frame that was never finished; one changed byte, 51 for
    // 53; an empty body; and a body that runs on without an end.
    const struct {
        std::string line;
        LinkResult result;
    } cases[] = {
        {BytesOf("41 10 03 10 04 10 02 44 44") + ack, LinkResult::Success},
        {BytesOf("10 02 2B 01 10 10 10 51 10 03 3F 40 10 04"), LinkResult::BadCrc},
        {BytesOf("10 02 10 03 00 00 10 04"), LinkResult::FrameTooShort},
        {BytesOf("10 02") + std::string(525, 'x'), LinkResult::FrameTooLong},
    };
    for (const auto& [line, result] : cases) {
        CFrameDecoder decoder;
        std::string body;
        for (size_t i = 0; i < line.size(); ++i)
            ASSERT_EQ(decoder.Take(line[i], body), i + 1 < line.size() ? LinkResult::NoData : result) << HexOf(line);
    }
    // The limit is 512 bytes after the four of the header.
    EXPECT_FALSE(CAsyncPacket::Parse("D\1\1\1" + std::string(513, 'x')));
}

TEST_F(LinkOnTheWire, SendsItsFirstMessageOnlyOnceAccepted)
{
    EXPECT_FALSE(m_caller->SendText("early"));
    EXPECT_EQ(m_caller->Call(), -1);
    Connect();
    EXPECT_TRUE(m_caller->SendText("abc"));
    // The header 44 01 00 00 is followed by the message's length, 00 03, and its text.
    EXPECT_EQ(TakeSent(17), "10 02 44 01 00 00 00 03 61 62 63 10 03 82 EF 10 04");
}

TEST_F(LinkOnTheWire, CallsTenTimesAndThenGivesUpOrIsRejected)
{
    EXPECT_EQ(m_caller->AwaitOutcome(), "failed");
    EXPECT_EQ(SentWithin(0), "C2 C2 C2 C2 C2 C2 C2 C2 C2 C2");
    EXPECT_EQ(m_caller->GetLastResult(), LinkResult::RetryLimit);

    m_caller->Call();
    TakeSent(11);
    Answer({PacketType::Reject});
    EXPECT_EQ(m_caller->AwaitOutcome(), "failed");
    EXPECT_EQ(m_caller->statuses.back(), "Unable to establish session: Call rejected");
}

TEST_F(LinkOnTheWire, GoesBackToTheNumberOfAnAnswerAndFailsAfterFiveSilentPeriods)
{
    Connect();
    // With two bytes of length, 510 makes 512 and fills one packet; 511 makes 513 and needs two,
    // D1 and D2.
    m_caller->SendText(std::string(510, 'a'));
    m_caller->SendText(std::string(511, 'b'));
    EXPECT_EQ(SentWithin(1000), "D0 D1 D2 S3");
    // No packet 4099 was sent, so this ack must free nothing: the NAK below still gets D1 and D2.
    Answer({PacketType::Ack, 4099, 1});
    EXPECT_EQ(SentWithin(1000), "");
    Answer({PacketType::Nak, 1, 1});
    EXPECT_EQ(SentWithin(1000), "D1 D2 S3");
    m_clock.SetIdleStep(1000);
    EXPECT_EQ(m_caller->AwaitOutcome(), "hangup -1");
    EXPECT_EQ(SentWithin(0), "S3 S3 S3 S3");
}

TEST_F(LinkOnTheWire, AStrayAnswerWhileTheLastFrameIsWrittenHoldsNothingBack)
{
    Connect();
    // The port holds 12288 bytes, a little more than 23 full frames, so the 24th is still being written.
    m_line.Hold();
    for (int message = 0; message < 24; ++message)
        m_caller->SendText(std::string(510, 'a'));
    Pass(1000);
    // Only packets 0 to 23 exist, so 30 answers none of them. "def" then becomes packet 24.
    Answer({PacketType::Ack, 30, 1});
    Pass(1000);
    m_caller->SendText("def");
    m_line.Release();
    const std::string sent = SentWithin(1000);
    EXPECT_TRUE(sent.ends_with("D22 D23 D24 S25")) << sent;
}

TEST_F(LinkOnTheWire, AnswersAGapOnceAndEndsOnACutHeader)
{
    Connect();
    for (const uint16_t number : {1, 2})
        Answer({PacketType::Data, number, 1, BytesOf("00 01 78")});
    Answer({PacketType::Call, 2});
    // This packet fills the gap, but its length is 0, so its x is no message.
    Answer({PacketType::Data, 0, 1, BytesOf("00 00 78")});
    // Packets 1 and 2 were not kept when they came early, so 1 is taken now with its new text.
    Answer({PacketType::Data, 1, 1, BytesOf("00 01 79")});
    Answer({PacketType::Sync, 2, 1});
    EXPECT_EQ(SentWithin(1000), "-0 +2");
    EXPECT_EQ(m_caller->messages, Texts{"y"});

    // One byte cannot hold the two-byte length.
    Answer({PacketType::Data, 2, 1, "x"});
    EXPECT_EQ(m_caller->AwaitOutcome(), "hangup -1");
    EXPECT_EQ(m_caller->GetLastResult(), LinkResult::InvalidMessage);
}

TEST_F(Link, DeliversEveryMessageOnceAndInOrderThroughBurstsOfNoise)
{
    m_clock.SetIdleStep(1000);
    std::mt19937 random(7);
    int frames = 0;
    m_damage = [&](std::string& frame) {
        // The count runs over both directions. Frames 1 to 5 are hit, then 500 to 505, 1000 to
        // 1005 and so on.
        if (++frames % 500 >= 6)
            return;
        if (random() % 2)
            frame.clear();
        else
            frame[random() % frame.size()] ^= 0x55;
    };

    Texts sent;
    while (sent.size() < 4300) {
        for (int i = 0; i < 100; ++i) {
            // The first message of a batch takes 3002 bytes with its length, so it spans six
            // packets.
            std::string message(i == 0 ? 3000 : 1 + random() % 40, '\0');
            // Values below 32 include 0x03, 0x04, 0x10 and 0x13, which exercise the stuffing.
            for (char& byte : message)
                byte = static_cast<char>(random() % 32);
            ASSERT_TRUE(m_caller->SendText(message) && m_answerer->SendText(message));
            sent.push_back(message);
        }
        const auto allArrived = [&] {
            return std::min(m_answerer->messages.size(), m_caller->messages.size()) >= sent.size();
        };
        // A failed link also ends the wait; the next SendText or the comparison at the end then
        // shows it.
        ASSERT_TRUE(PumpUntil([&] { return allArrived() || m_caller->GetLastResult() != LinkResult::Success; }));
        // Repeats that are still on the line would meet the next batch and count as bad answers.
        Pass(10000);
    }
    Pass(40000);
    EXPECT_TRUE(m_answerer->messages == sent);
    EXPECT_TRUE(m_caller->messages == sent);
}

TEST_F(Link, AFullWindowWhoseFirstPacketWasLostIsSentAgain)
{
    int frames = 0;
    // The NAK is lost too, so the whole window goes out before the sender hears of the gap.
    m_damage = [&](std::string& frame) {
        // The third byte is the type letter, after 10 02. As every NAK is lost, recovery cannot
        // depend on one.
        if (frames++ == 0 || frame[2] == '-')
            frame.clear();
    };
    for (int i = 0; i < 2048; ++i)
        ASSERT_TRUE(m_caller->SendText("x"));
    EXPECT_FALSE(m_caller->SendText("one too many"));
    EXPECT_TRUE(PumpUntil([&] { return m_answerer->messages.size() == 2048; }));
}

TEST_F(Link, AMessageSentJustBeforeHangingUpArrivesAndTheLinkCanBeUsedAgain)
{
    const std::string last(5000, 'm');
    m_caller->SendText(last);
    m_caller->Hangup();
    // 0 is reported where Hangup was called, 1 on the other side.
    EXPECT_EQ(m_caller->AwaitOutcome(), "hangup 0");
    EXPECT_EQ(m_answerer->AwaitOutcome(), "hangup 1");
    EXPECT_EQ(m_answerer->messages, Texts{last});

    Connect();
    m_lines[0].Close();
    m_caller->SendText("into the void");
    EXPECT_EQ(m_caller->AwaitOutcome(), "hangup -1");
    EXPECT_EQ(m_caller->GetLastResult(), LinkResult::CommError);
}

TEST_F(Link, ASessionMayBeDestroyedInsideItsOwnHandler)
{
    struct CFleeting : CAsyncServerSession {
        using CAsyncServerSession::CAsyncServerSession;
        // The session is gone after reset, so nothing of it may be touched; the 1 is a constant.
        int Receive(CFlat&) override { return owner->reset(), 1; }
        void OnHangup(HangupReason) override { owner->reset(); }
        std::unique_ptr<CFleeting>* owner = nullptr;
    };
    m_answerer.reset();
    for (const bool speaks : {true, false}) {
        // The old caller must release port 1 before the new one is made; assignment alone would
        // build the new one first.
        m_caller = nullptr;
        m_caller = std::make_unique<CCaller>(OnPort(1));
        auto fleeting = std::make_unique<CFleeting>(OnPort(2));
        fleeting->owner = &fleeting;
        fleeting->Listen();
        m_caller->Call();
        ASSERT_EQ(m_caller->AwaitOutcome(), "connected");
        if (speaks)
            m_caller->SendText("hello");
        m_caller->Hangup();
        EXPECT_TRUE(PumpUntil([&] { return !fleeting; }));
    }
}
