/*
 * Exercises the transport layer's registration table, the libraries it loads, its source and
 * target lists and its packet queue. Registrants take slots in a table shared by the whole process
 * and write to one static log, so the tests check both slot numbers and log lines. Tests that
 * expect index 0 need every earlier registration to have ended. Whether a library is really loaded
 * is read from the process's memory map.
 */
#include "libs/tptmgr/buffers.h"
#include "libs/tptmgr/registrants.h"
#include "libs/tptmgr/targets.h"
#include "platform/controls/button.h"
#include "platform/system/profile.h"
#include "tests/libs/registrant.h"
#include "tests/support/log_capture.h"
#include "tests/support/socket_peer.h"
#include "tests/support/test_environment.h"
#include "tests/support/ui_driver.h"

#include <list>

namespace {

/// Asks the system, as the layer forgets a library even if that could not be unloaded.
bool IsMapped(const char* library)
{
    return FileContents("/proc/self/maps").find(library) != std::string::npos;
}

class Manager : public testing::Test {
protected:
    // The log is static and would otherwise still hold the lines of the test before.
    Manager() { CRegistrant::log.clear(); }
};

} // namespace

TEST_F(Manager, KeepsALibraryUntilItsLastRegistrationEnds)
{
    CPeerListener server("05 00 00 00 2A EA");
    auto first = std::make_unique<CRegistrant>();
    auto second = std::make_unique<CRegistrant>();
    // Each library is loaded once, during the first registration; the second adds just its own
    // line.
    EXPECT_EQ(CRegistrant::log,
              (Texts{"loading tptres.DLL", Format("rgstIdx=0 netWnd=%x appType=1", first->GetSafeHwnd()),
                     "loading tpttcp.DLL", Format("rgstIdx=1 netWnd=%x appType=1", second->GetSafeHwnd())}));
    CRegistrant::log.clear();

    first.reset();
    // Slot 0 is empty now and answers 0, while the second registrant can still call through the
    // library they shared.
    EXPECT_EQ(TptCall(0, XCALLTYPE::Address, server.GetAddress().c_str()), 0);
    EXPECT_NE(second->Call(server.GetAddress()), 0);
    EXPECT_EQ(second->Take(1), Texts{"[2A]"});
    EXPECT_TRUE(IsMapped("tpttcp.so"));

    second.reset();
    // The transport goes before the resource library, and both go with the last registration.
    EXPECT_EQ(CRegistrant::log, (Texts{"freeing tpttcp.DLL", "freeing tptres.DLL"}));
    EXPECT_FALSE(IsMapped("tpttcp.so"));
    EXPECT_FALSE(IsMapped("tptres.so"));
    EXPECT_EQ(CRegistrant().result, 1);
}

// The failing call shows a message box and stays inside the library while the box is open. The
// registration ends during that time, so unloading at once would pull the code from under the
// running call. The library is gone as soon as the call has returned.
TEST_F(Manager, AFreedLibraryStaysUntilTheCallIntoItReturns)
{
    auto client = std::make_unique<CRegistrant>();
    const int index = client->index;
    // The box about a name that cannot be resolved waits, and the registration ends meanwhile.
    const CWhenShown box("TPTTCP Error", [&](UiWindow window) {
        client.reset();
        EXPECT_TRUE(IsMapped("tpttcp.so"));
        window->SendDlgItemMessage(IDOK, BM_CLICK);
    });
    EXPECT_EQ(TptCall(index, XCALLTYPE::Name, "no..%s"), 0);
    EXPECT_FALSE(IsMapped("tpttcp.so"));
}

// An abort through the first entry also closes the second registrant's connection: the peer sees
// the close, and a send on it answers 0. After the second abort the resource library is gone too
// and slot 0 is free again.
TEST_F(Manager, AbortClearsEveryEntryOfTheLibrary)
{
    CPeerListener server;
    CRegistrant first, second;
    const HCONNECTION connection = second.Call(server.GetAddress());

    TptAbort(first.index, 0, true);
    EXPECT_FALSE(IsMapped("tpttcp.so"));
    EXPECT_TRUE(server.GetPeer().SeesClose());
    EXPECT_EQ(second.Send(connection, {1}), 0);

    TptAbort(second.index, 0, true);
    first.aborted = second.aborted = true;
    EXPECT_FALSE(IsMapped("tptres.so"));
    EXPECT_EQ(CRegistrant().index, 0);
}

// A wrong version is turned away before it gets a slot or logs a line. The other two failures get
// slot 1, which is free again for the next case. Slot 0 keeps its window throughout.
TEST_F(Manager, AFailedRegistrationLeavesOthersAlone)
{
    const CRegistrant good;
    const struct {
        PROTOCOLTYPE protocol;
        uint16_t version;
        int index;
        const char* lastLine;
    } cases[] = {
        {PROTOCOLTYPE::TcpIp, 266, -1, "none"},
        {PROTOCOLTYPE::Modem, 267, 1, "Zarvo01: Unrecognized protocol request"},
        {PROTOCOLTYPE::Vin, 267, 1, "Zarvo08: LoadLib tptvin.DLL failed, rc=0x0"},
    };
    for (const auto& [protocol, version, index, lastLine] : cases) {
        // The placeholder shows whether anything was logged: it is still the last line if nothing
        // was.
        CRegistrant::log = {"none"};
        const CRegistrant failed(protocol, APPTYPE::Client, {}, 0, version);
        EXPECT_EQ(failed.result, -1);
        EXPECT_EQ(failed.index, index);
        EXPECT_EQ(CRegistrant::log.back(), lastLine);
        EXPECT_EQ(failed.Call("127.0.0.1"), 0);
    }
    EXPECT_EQ(TptGetLastErr(), TptError::Failed);
    EXPECT_EQ(TptGetWinHandle(good.index), good.GetSafeHwnd());
    char text[kRscStringSize];
    // The result is the length of the text without its closing zero, here 29.
    EXPECT_EQ(TptGetRscString(41, text), 29);
    EXPECT_STREQ(text, "Zarvo29: Found nearest server");
}

// The twelfth registrant fails but occupies slot 11 while it lives. With slots 0 to 11 taken, the
// next one gets no index at all.
TEST_F(Manager, TcpServesElevenRegistrationsAndTheTableHoldsTwelve)
{
    std::list<CRegistrant> registrants(11);
    EXPECT_EQ(registrants.back().result, 1);

    const CRegistrant twelfth;
    EXPECT_EQ(twelfth.result, -1);
    EXPECT_EQ(twelfth.index, 11);
    EXPECT_EQ(TptGetLastErr(), TptError::TooManyRegistrants);
    EXPECT_EQ(CRegistrant().index, -1);
}

TEST_F(Manager, WhatIsNotBoundOrHasNoSlotAnswersZero)
{
    const CSampleTransport library;
    const CRegistrant datagramsOnly(PROTOCOLTYPE::Vin);
    ASSERT_EQ(datagramsOnly.result, 1);
    // One slot is registered without these functions, 5 is empty, and -1 and 12 lie on either side
    // of the table. None of them may be followed to a library.
    for (const int index : {datagramsOnly.index, 5, -1, 12}) {
        EXPECT_EQ(TptServerQuery(index, QUERYTYPE::General), 0);
        EXPECT_EQ(TptListen(index), 0);
        EXPECT_EQ(TptSend(index, 1, "x", 1, nullptr), 0);
        TptHangup(index, 1);
    }
    TptSetWordParam(12, 5);
    EXPECT_EQ(TptGetWordParam(12), 0);
    EXPECT_EQ(TptGetAppType(12), APPTYPE::Invalid);
    EXPECT_EQ(TptGetCBInUse(-1), -1);
    EXPECT_EQ(TptAddTgtToList(12, "A"), 0);
}

TEST_F(Manager, DeregistrationClearsSourceAndTargets)
{
    auto registrant = std::make_unique<CRegistrant>();
    // An address of length 0 is stored as none, and the name is cut to the given 3 characters.
    TptAddSrcToList(0, 0, "ignored", 3, "ABCDE");
    EXPECT_EQ(TptGetSrcAddr(0), nullptr);
    EXPECT_STREQ(TptGetSrcName(0), "ABC");

    // The second A returns 1 like the others but is logged and not stored. Once C is deleted, A
    // and B remain, which makes 2.
    for (const char* name : {"A", "B", "A", "C"})
        EXPECT_EQ(TptAddTgtToList(0, name), 1);
    EXPECT_EQ(CRegistrant::log.back(), "TptAddTgtToList,already in list A");
    EXPECT_EQ(TptAddTgtToList(0, ""), 0);
    // The name comes in a buffer of its own, so the entry has to be found by its text and not by
    // its pointer.
    TptDelTgtFromList(0, std::string("C").c_str());
    EXPECT_EQ(TptNumTgts(0), 2);
    EXPECT_STREQ(TptGetTgtListNext(0, TptGetTgtListHead(0)), "B");
    EXPECT_EQ(TptGetTgtListNext(0, TptGetTgtListTail(0)), nullptr);
    EXPECT_EQ(TptGetTgtListNext(0, "C"), nullptr);

    registrant.reset();
    EXPECT_EQ(TptGetSrcName(0), nullptr);
    EXPECT_EQ(TptGetTgtListHead(0), nullptr);
}

TEST_F(Manager, StationEnumerationBroadcastsSignatureAddressAndName)
{
    const CSampleTransport library;
    const CRegistrant registrant(PROTOCOLTYPE::Vin);
    TptAddSrcToList(0, 12, FromHex("01 02 03 04 05 06 07 08 09 0A 0B 0C").data(), 3, "ABC");
    TptAddTgtToList(0, "old");

    EXPECT_EQ(TptEnumStations(0, nullptr), 1);
    const auto zeros = [](size_t count) { return Hex(std::vector<uint8_t>(count)); };
    // 0D 00 is 13, the 12 bytes of the address and a zero; 04 00 is 4, ABC and a zero. The name
    // and the zeros after it fill 37 bytes.
    EXPECT_EQ(CRegistrant::log.back(), "VTNET 51 42 53 65 72 76 65 72 " + zeros(40) +
                                           " 03 00 0D 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 00 04 00 41 42 43 " +
                                           zeros(34));
    // Enumerating empties the target list, so the old entry is gone.
    EXPECT_EQ(TptNumTgts(0), 0);

    // 37 characters leave no room for the closing zero, so the enumeration fails.
    const std::string name(37, 'n');
    TptAddSrcToList(0, 12, name.data(), name.size(), name.data());
    EXPECT_EQ(_TptEnumStations(0), 0);
}

TEST_F(Manager, ForceUpperMemGovernsTheConventionalMemoryManoeuvre)
{
    // The log callback is a plain function pointer, so its lambda cannot capture and the counter
    // has to be static.
    static int dosLines;
    // They are detail lines, which come only while the net trace is on.
    const CLogCapture trace;
    const auto countLines = [] {
        dosLines = 0;
        const LOGTRACEPROC count = [](TptLogKind, const char* text) {
            dosLines += std::string_view(text).starts_with("0 Dos blks");
        };
        int index = 0;
        TptRegister(APPTYPE::Client, 267, PROTOCOLTYPE::IpxSpx, kNoWindow, 0, "", "", count, &index);
        TptDeregister(index, count);
        return dosLines;
    };
    EXPECT_EQ(countLines(), 10);
    // The entry takes effect with the next registration, without a restart.
    CProfile("tpt.ini").WriteInt("Network", "forceUpperMem", 0);
    EXPECT_EQ(countLines(), 0);
}

TEST(PacketQueue, HoldsElevenAndHandsThemOutByConnection)
{
    void* packets[12];
    for (int i = 0; i < 12; ++i)
        TptQueuePacket(i % 2 + 1, packets[i] = AllocPageLockedBuffer(2), 100 + i);
    // The queue was full at the twelfth packet and has freed its buffer already, so freeing it
    // again reports false.
    EXPECT_FALSE(FreePageLockedBuffer(packets[11]));

    uint32_t length = 0;
    EXPECT_EQ(TptGetNextQueuedPacket(3, &length), nullptr);
    // Packets of one connection come out oldest first, here 1 before 3 and 0 before 2, however the
    // two connections take turns.
    for (const int i : {1, 3, 0, 2, 4, 5, 6, 7, 8, 9, 10}) {
        EXPECT_EQ(TptGetNextQueuedPacket(i % 2 + 1, &length), packets[i]);
        EXPECT_EQ(length, 100u + i);
        uint8_t copy[] = {9, 9, 9};
        EXPECT_TRUE(TptCopyQueuedPacket(packets[i], copy, sizeof copy));
        // The buffer's own size of 2 limits the copy, not the queued length or the 3 bytes of
        // room, so the last 9 stays.
        EXPECT_EQ(Hex(copy), "00 00 09");
    }
}
