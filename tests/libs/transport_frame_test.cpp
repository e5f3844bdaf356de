/*
 * Calls CTransportFrame directly, without a wire, to check how it hands out slots, orders its
 * notices and raises the number of receive blocks. A client and a server registration share the
 * one frame and therefore its slot numbers.
 */
#include "libs/frame/transport_frame.h"
#include "libs/tptmgr/registrants.h"
#include "tests/libs/registrant.h"

namespace {

/// The ways in which a frame can differ from that of TCP/IP, which is tested with its transport.
class TransportFrame : public testing::Test {
protected:
    CSampleTransport library;
    CRegistrant client{PROTOCOLTYPE::Vin, APPTYPE::Client};
    CRegistrant server{PROTOCOLTYPE::Vin, APPTYPE::Server};
    CTransportFrame frame{{"SampleNotify", "Sample", DefWindowProc, /*reusesSlots*/ false, /*postsNotices*/ false}};
};

} // namespace

TEST_F(TransportFrame, AClosedSlotStaysTakenUntilEveryRegistrationHasEnded)
{
    EXPECT_EQ(frame.OpenSlot(server.index, nullptr), 0);
    // Slot 0 stays open for the server while the client opens and closes 1 to 11. With reusesSlots
    // off, closing frees none of them, so the next open fails. Closing slot 0, the last one open,
    // makes the numbers start again at 0.
    for (int slot = 1; slot < 12; ++slot) {
        EXPECT_EQ(frame.OpenSlot(client.index, nullptr), slot);
        EXPECT_EQ(frame.FindLower(client.index), slot);
        frame.CloseSlot(slot);
    }
    EXPECT_EQ(frame.OpenSlot(client.index, nullptr), kNoSlot);
    EXPECT_EQ(frame.FindLower(kNoRegistration), kNoSlot);

    frame.CloseSlot(0);
    EXPECT_EQ(frame.OpenSlot(client.index, nullptr), 0);
}

TEST_F(TransportFrame, SentNoticesOvertakeThePostedPacket)
{
    const int slot = frame.OpenSlot(server.index, nullptr);
    char bracket[] = "mine";
    frame.NotifyPacket(slot, 7, FromHex("01 02"));
    frame.NotifyCall(slot, 7, "a station name of more than 25 bytes");
    frame.NotifySent(slot, nullptr);
    frame.NotifySent(slot, bracket);
    frame.NotifyHangup(slot, 7, HANGUPTYPE::hangupSndNoRsp);
    // The packet was notified first but arrives last, because it is posted while the notices are
    // sent directly. The station name is cut to 25 characters, and the null bracket yields no
    // line.
    EXPECT_EQ(server.Take(4), (Texts{"call a station name of more th", "sent mine", "hangup 1", "[01 02]"}));
}

TEST_F(TransportFrame, MoreReceiveBlocksAreDueAtThreeQuarters)
{
    const struct {
        int index, more, posted, threshold;
    } cases[] = {{client.index, 4, 12, 9}, {server.index, 24, 32, 24}};
    for (const auto& [index, more, posted, threshold] : cases) {
        const int slot = frame.OpenSlot(index, nullptr);
        // Three quarters of 8 is 6, so growth is refused until six blocks are in use. The client
        // then gains 4, giving 12 posted and a threshold of 9; the server gains 24, giving 32 and
        // 24.
        frame.SetReceiveBlocks(slot, 8);
        for (int inUse = 0; inUse < 6; ++inUse) {
            EXPECT_EQ(frame.GrowReceiveBlocks(slot), 0);
            TptIncrementCBInUse(index);
        }
        EXPECT_EQ(frame.GrowReceiveBlocks(slot), more);
        EXPECT_EQ(TptGetCBPosted(index), posted);
        EXPECT_EQ(TptGetCBThreshold(index), threshold);
    }
}
