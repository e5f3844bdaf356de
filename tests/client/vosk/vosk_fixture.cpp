/*
 * Takes a client through a whole login against a scripted session and gives tests the opened vosk,
 * its connection and a recording viewer. StartLogin() sends the login request, LogIn() plays the
 * server's part, and the client reports back through the OnLogin... callbacks. The fixture owns
 * the connection until the login is accepted, when OnLoginAccepted() hands it over.
 */
#include "tests/client/vosk/vosk_fixture.h"

#include "client/vosk/model/not_responding_prompt.h"
#include "client/vosk/model/open_vosks.h"
#include "client/vosk/model/user.h"
#include "client/vosk/protocol/protocol_services.h"
#include "platform/core/clock.h"
#include "platform/core/string_table.h"

void CRecordingViewer::OnItemChanged(CItem* item, ItemChanges changes)
{
    // Item 4 with the bits 0x400 becomes "4:400". A change that comes without an item is noted
    // under id 0.
    m_changes.push_back(Format("%u:%x", item ? item->GetId() : 0, changes.GetBits()));
}

CLoginFixture::CLoginFixture()
{
    m_frame.CreateEx(0, kPlainWindowClass, "Vantrell", WS_POPUP | WS_CAPTION, {0, 0, 640, 480});
    SetVoskHost(this);
    // The prompt serves the whole program, and an earlier test's No would keep it quiet on another's clock.
    CNotRespondingPrompt::Get() = {};
}

CLoginFixture::~CLoginFixture()
{
    // Logs out while the host is still set, so that it is there for the vosks that close.
    LogOut();
    SetVoskHost(nullptr);
    GetProtocolServices() = {};
}

void CLoginFixture::StartLogin()
{
    // The old connection refers to the session, so it must be gone before the session is replaced.
    LogOut();
    loginResult.reset();
    // A session that has sent nothing is kept, so a test can prepare its answers before logging
    // in. A used one is replaced, together with its responders and its record of packets.
    if (!session || !session->GetPackets().empty())
        session = std::make_unique<CScriptedSession>();
    m_ownedConnection = std::make_unique<CClientConnection>(*session);
    connection = m_ownedConnection.get();

    CUser user;
    user.SetName({"Smith", "Ann"});
    user.SetPassword("Secret");
    SendLoginRequest(*this, user, *connection);
}

void CLoginFixture::LogIn(const Messages& sections, uint32_t serverOrdinal)
{
    StartLogin();
    // Must be in place before the login goes on, since the client asks for the read list on the
    // way and would wait without an answer.
    session->OnRequest(RequestType::GetReadList, [](CFlat&) { return Messages{ReadListReply()}; });
    session->Reply(-1, {ChallengeReply()});

    Messages replies{AcceptanceReply(serverOrdinal), OwnUserReply()};
    replies.insert(replies.end(), sections.begin(), sections.end());
    session->Reply(-1, replies);
    ASSERT_TRUE(PumpUntil([&] { return loginResult.has_value(); }));
    ASSERT_TRUE(vosk);
    // Drops the messages of the login, so a test sees just what it causes itself.
    session->TakeSent();
}

void CLoginFixture::LogOut()
{
    // Before acceptance this deletes the connection. Afterwards the pointer is empty, as
    // OnLoginAccepted() has moved it out.
    m_ownedConnection.reset();
    DeleteAllVosks();
}

CFlat CLoginFixture::AcceptanceReply(uint32_t serverOrdinal)
{
    CFlat reply = FlatOf("00  02 00  00 00 00 00");
    return reply.WriteTime(GetClockTime()).WriteU32(kServerId).WriteU32(serverOrdinal).WriteU32(kOwnUserId);
}

CFlat CLoginFixture::ReadListReply(std::initializer_list<ItemId> read)
{
    CReadList list;
    for (const ItemId id : read)
        list.MarkRead(id);
    CFlat reply = StatusReply(0);
    list.WriteGrid(reply);
    return reply;
}

Messages CLoginFixture::DefaultSections()
{
    // The root section's child count of 5 is the number that tests of section updates start from.
    return {SectionReply({0x5491, kPersonalSectionId}, "Ann Smith"),
            SectionReply({0x1411, kRootSectionId, 0, 5}, "Root")};
}

CItem& CLoginFixture::FindOrThrow(ItemId id) const
{
    if (CItem* const item = vosk->FindCachedItem(id))
        return *item;
    // Throws, so a wrong id fails the test with a message instead of giving a null reference.
    throw std::out_of_range(Format("item %u is not loaded", id));
}

void CLoginFixture::LoadChildren(CItem& parent, const Messages& replies)
{
    vosk->RequestChildren(parent);
    // Cuts off the type, one byte as two digits and a space, to get at the job id: "09 05 03"
    // leaves "05 03", which is job 5. The client must have sent a request for the children, so
    // their list may not be loaded yet.
    session->Reply(FlatOf(session->TakeSent().back().substr(3)).ReadCompact(), replies);
    Settle();
    viewer.TakeChanges();
}

std::string CLoginFixture::Tree(NodeLink first)
{
    std::string text;
    NodeLink link = first;
    // Stops at the end of the list or at a marker that stands for its unloaded rest. A list cut
    // after 50 gives "50 ...", and item 30 with nothing but an unknown list gives "30(?)".
    for (; link.IsLoaded(); link = link.GetNode()->GetNextSibling()) {
        const auto& item = static_cast<const CItem&>(*link.GetNode());
        const std::string children = Tree(item.GetFirstChild());
        text += Format(children.empty() ? "%u " : "%u(%s) ", item.GetId(), children);
    }
    if (link.IsMarker())
        text += link == NODE_DROPPED ? "..." : link == NODE_UNKNOWN ? "?" : "*";
    return std::string(TrimRight(text));
}

void CLoginFixture::PostNotice(uint16_t stringId, std::string text)
{
    // A notice without a text of its own is recorded with the one from the string table.
    m_notices.push_back(text.empty() ? LoadString(stringId) : text);
}

std::unique_ptr<CClientConnection> CLoginFixture::OnLoginAccepted()
{
    return std::move(m_ownedConnection);
}

void CLoginFixture::OnLoginResult(ServerError code)
{
    // A login may report one result. StartLogin() clears it for the next.
    EXPECT_FALSE(loginResult);
    loginResult = code;
    if (connection && connection->GetVosk())
        connection->GetVosk()->Destroy(CloseReason::SessionLost);
}

void CLoginFixture::OnLoginComplete(CVosk& opened)
{
    EXPECT_FALSE(loginResult);
    loginResult = ServerError::None;
    // Set before Root() is used below, since items are looked up in this vosk.
    vosk = viewer.vosk = &opened;
    viewer.contextItem = Root().GetFirstChildItem();
    opened.SetTileWindow(&viewer);
}
