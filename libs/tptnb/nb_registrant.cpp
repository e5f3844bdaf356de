/*
 * Runs one registration over NetBIOS control blocks. Adding a name, calling and hanging up wait in
 * Run, which pumps messages meanwhile; listens, receives and sends live in m_blocks until a posted
 * message brings their serial to OnCompleted. Received bytes go through the session's
 * CFrameReader, which joins pieces into messages. Start comes first and Close last, but Close may
 * run while Run is pumping, so code that waited tests m_closed before going on.
 */
#include "libs/tptnb/nb_registrant.h"

#include "libs/tptmgr/buffers.h"
#include "libs/tptmgr/registrants.h"
#include "libs/tptnb/nb_errors.h"
#include "libs/tptres/message_ids.h"
#include "platform/core/clock.h"
#include "platform/dialogs/message_box.h"

#include <algorithm>

namespace {

// Start's failure codes. They are negative and success is kTptVersion, so the sign alone tells
// them apart.
enum InitError { kNotInstalled = -6, kNoName = -7, kNoListen = -8, kNoReceive = -9, kNoSessionStatus = -10 };

constexpr size_t kMaxClientSessions = 10;
constexpr size_t kMaxServerSessions = 202;
// With two of each posted, one can still take a caller or data while the completion of the other
// is being handled.
constexpr int kServerRequests = 2;
// Send cuts frames to this size and PostRequests makes receive buffers of it, so a piece fits into
// one receive. It must stay within the 16 bits of wDataLength.
constexpr uint16_t kPieceSize = 8232;
constexpr uint16_t kAdapterStatusSize = 512;
constexpr uint16_t kSessionStatusSize = 9148;
constexpr size_t kUnitAddressLength = 6;
constexpr int kCallSeconds = 15;
constexpr int kHangupSeconds = 7;
constexpr int kNameSeconds = 30;
constexpr char kErrorCaption[] = "ZarvoNB Error";

// Shared by the registrants of this library. A message names its block by serial, not by address,
// so one that arrives after the block was freed finds nothing.
uint32_t g_lastSerial = 0;

// Fills up with blanks and cuts what is too long. "*" becomes an asterisk followed by blanks.
NetBiosName PadName(std::string_view text)
{
    NetBiosName name;
    name.fill(' ');
    text.copy(name.data(), name.size());
    return name;
}

std::string ToText(const NetBiosName& name)
{
    return {name.begin(), name.end()};
}

} // namespace

// m_isServer and m_adapter are computed from m_rgstIdx, so the class must declare them after it.
// The adapter is the low byte of the word parameter: 0x0102 gives adapter 2.
CNetBiosRegistrant::CNetBiosRegistrant(CTransportFrame& frame, int slot, PostRoutine received, PostRoutine sent)
    : m_frame(frame), m_slot(slot), m_rgstIdx(frame.FindUpper(slot)),
      m_isServer(TptGetAppType(m_rgstIdx) == APPTYPE::Server), m_adapter(TptGetWordParam(m_rgstIdx) & 0xFF),
      m_received(received), m_sent(sent)
{
}

// The name comes before the requests, since listens carry it and receives carry its number. What
// was added or posted before a failure stays until Close.
int CNetBiosRegistrant::Start(std::string_view stationName)
{
    m_frame.Log(m_slot, "NBClients=%d,NBServers=%d,nNCBs=%d", m_frame.CountRegistrations(APPTYPE::Client),
                m_frame.CountRegistrations(APPTYPE::Server), m_isServer ? kServerRequests : 1);
    if (const int error = m_slot == 0 ? CheckDriver() : 0)
        return error;

    if (m_isServer) {
        m_name = PadName(stationName);
    } else if (const NcbCode code = NBBuildDefaultName(); code != NcbCode::Success) {
        m_frame.Log(m_slot, "Could not build default name, rc=0x%x!", code);
        return kNoName;
    }

    const NcbCode code = NBAddName();
    // A handler closed the registrant during the wait, so it ends without a message box.
    if (m_closed)
        return kNoName;
    // A duplicate is accepted because the name is already in this adapter's table: clients on one
    // adapter build the same default name. isNBErr stands first so that this result is logged too.
    if (isNBErr(code, "add name") && code != NcbCode::DuplicateName) {
        ShowError(Format(m_frame.LoadMessage(TptMessage::kAddServerNameFailed), code), kErrorCaption);
        TptSetLastErr(MapNBToWinErr(code));
        return kNoName;
    }
    // One posted request is enough to go on; only 0 counts as failure.
    if (m_isServer && PostRequests(NcbCommand::Listen, kServerRequests) == 0)
        return kNoListen;
    if (m_isServer && PostRequests(NcbCommand::ReceiveAny, kServerRequests) == 0)
        return kNoReceive;
    return kTptVersion;
}

int CNetBiosRegistrant::CheckDriver()
{
    if (!IsNetBiosLoaded()) {
        ShowError(m_frame.LoadMessage(TptMessage::kNetBiosNotLoaded), kErrorCaption);
        TptSetLastErr(TptError::InvalidFunction);
        return kNotInstalled;
    }

    // The status data is not read. The call serves to show whether the driver answers.
    std::vector<uint8_t> status(kSessionStatusSize);
    tagNCB block = MakeBlock(NcbCommand::SessionStatus);
    block.cLocalName = PadName("*");
    block.lpNcbData = status.data();
    block.wDataLength = kSessionStatusSize;
    const NcbCode code = NetBiosCall(block);
    if (!isNBErr(code, "sess status"))
        return 0;
    TptSetLastErr(MapNBToWinErr(code));
    return kNoSessionStatus;
}

NcbCode CNetBiosRegistrant::NBBuildDefaultName()
{
    uint8_t status[kAdapterStatusSize] = {};
    tagNCB block = MakeBlock(NcbCommand::AdapterStatus);
    block.cRemoteName = PadName("*");
    block.lpNcbData = status;
    block.wDataLength = kAdapterStatusSize;
    if (const NcbCode code = NetBiosCall(block); code != NcbCode::Success)
        return code;

    // The adapter status starts with the unit address, whose six bytes become twelve hex digits:
    // 00 1B 2C 3D 4E 5F gives VTc_001B2C3D4E5F. An address of zeros could not tell machines apart,
    // so it is reported as an adapter fault.
    const auto unit = std::span(status).first(kUnitAddressLength);
    if (std::ranges::max(unit) == 0)
        return NcbCode::FirstAdapterFault;
    std::string name = "VTc_";
    for (const uint8_t byte : unit)
        name += Format("%02X", byte);
    m_name = PadName(name);
    m_frame.Log(m_slot, "rgstIdx=%d,NBIdx=%d:defaultName=%s", m_rgstIdx, m_slot, name);
    return NcbCode::Success;
}

NcbCode CNetBiosRegistrant::NBAddName()
{
    m_frame.Log(m_slot, "rgstIdx=%d,NBIdx=%d,Adding name %s", m_rgstIdx, m_slot, ToText(m_name));
    tagNCB block = MakeBlock(NcbCommand::AddName);
    const NcbCode code = Run(block, kNameSeconds);
    if (code != NcbCode::Success && code != NcbCode::DuplicateName)
        return code;

    m_nameNumber = block.byNameNumber;
    // Close ran during the wait, when m_nameNumber was still 0, and so did not drop the name. It
    // has to be dropped here or it would outlive the registrant.
    if (m_closed) {
        NBDropName();
        return NcbCode::NameDeleted;
    }
    // The number is listed in the form of a name: its byte first, then blanks.
    NetBiosName number = PadName({});
    number[0] = static_cast<char>(m_nameNumber);
    TptAddSrcToList(m_rgstIdx, m_name.size(), m_name.data(), number.size(), number.data());
    return code;
}

void CNetBiosRegistrant::NBDropName()
{
    const std::string name = ToText(m_name);
    m_frame.Log(m_slot, "rgstIdx=%d,NBIdx=%d,Deleting name %s", m_rgstIdx, m_slot, name);
    tagNCB block = MakeBlock(NcbCommand::DeleteName);
    const NcbCode code = NetBiosCall(block);
    if (code == NcbCode::NameDeregistered)
        m_frame.Log(m_slot, "RgstIdx=%d,NBIdx=%d,Name %s Deregistered with active sessions!", m_rgstIdx, m_slot, name);
    else if (code == NcbCode::BadName)
        m_frame.Log(m_slot, "RgstIdx=%d,NBIdx=%d,Name %s not found!", m_rgstIdx, m_slot, name);
    // Marks that no name is held, so a second Close does not delete it again.
    m_nameNumber = 0;
}

// Logs each result, success included, and returns true for anything but Success. A message box
// runs its own message loop, so handlers may run before this returns.
bool CNetBiosRegistrant::isNBErr(NcbCode code, const char* text)
{
    m_frame.Log(m_slot, "%s: rc=0x%x", text, code);
    if (code == NcbCode::TooManyCommands) {
        MessageBox(nullptr, "Too many NETBIOS commands (increase NetHeapSize in SYSTEM.INI) or NETBIOS not loaded",
                   "Tpt Error", MB_ICONHAND);
    } else if (code == NcbCode::BadAdapter || IsAdapterMalfunction(code)) {
        ShowError(Format(m_frame.LoadMessage(TptMessage::kAdapterMalfunction), m_adapter), "TptNB Error");
    }
    return code != NcbCode::Success;
}

void CNetBiosRegistrant::ShowError(const std::string& text, const char* caption)
{
    m_frame.Log(m_slot, "%s", text);
    MessageBox(nullptr, text, caption, MB_ICONHAND);
}

void CNetBiosRegistrant::Close()
{
    // Set first, for a Start or Call that may be waiting further up the stack.
    m_closed = true;
    // Blocks are cancelled before m_blocks is cleared, because NetBIOS uses a pending block and
    // its buffer in place. Sessions are then forgotten without a hangup notice.
    for (auto& [serial, block] : m_blocks)
        NBCancel(block);
    if (m_nameNumber != 0)
        NBDropName();
    m_sessions.clear();
    m_blocks.clear();
}

tagNCB CNetBiosRegistrant::MakeBlock(NcbCommand command) const
{
    return {.byCommand = command, .cLocalName = m_name, .byAdapterNumber = static_cast<uint8_t>(m_adapter)};
}

// Polls the completion code and dispatches one message per pass until the block is done or the
// time is up; 15 seconds make a deadline 15000 ms ahead. Any handler may run here, even Close, so
// callers must look again at state they read before.
NcbCode CNetBiosRegistrant::Run(tagNCB& block, int seconds)
{
    NetBiosCall(block);
    const int64_t deadline = GetTickCount() + seconds * 1000;
    while (block.byCompletionCode == NcbCode::Pending && GetTickCount() < deadline) {
        if (MSG message; MyPeekMessage(message, kNoWindow, 0, 0, PM_REMOVE)) {
            TranslateMessage(message);
            DispatchMessage(message);
        }
    }
    // The block is a local of the caller, so it must not be left pending when that returns.
    if (block.byCompletionCode == NcbCode::Pending)
        NBCancel(block);
    return block.byCompletionCode;
}

void CNetBiosRegistrant::NBCancel(tagNCB& block)
{
    // Cleared before anything else, so that the cancelled command posts no completion message.
    block.lpCallback = nullptr;
    if (block.byCompletionCode != NcbCode::Pending)
        return m_frame.Detail(m_slot, "Not pending on cancel!");
    tagNCB cancel = MakeBlock(NcbCommand::Cancel);
    cancel.lpNcbData = &block;
    NetBiosCall(cancel);
}

// NetBIOS keeps the address of a pending block, so m_blocks must be a container that never moves
// its elements. The block owns its data for the same reason.
tagXNCB& CNetBiosRegistrant::AddBlock(NcbCommand command, PostRoutine routine, std::vector<uint8_t> data)
{
    tagXNCB& block = m_blocks[++g_lastSerial];
    static_cast<tagNCB&>(block) = MakeBlock(command);
    block.lpCallback = routine;
    block.registrationIndex = m_rgstIdx;
    block.serial = g_lastSerial;
    block.data = std::move(data);
    return block;
}

// Success means accepted; the outcome comes later through OnCompleted. On any other code the block
// is already freed, and the caller must not touch it again.
NcbCode CNetBiosRegistrant::Issue(tagXNCB& block)
{
    block.lpNcbData = block.data.data();
    // Set on each issue, because a finished receive leaves the received count here: after 100
    // bytes, a reissue puts it back to 8232.
    block.wDataLength = static_cast<uint16_t>(block.data.size());
    const NcbCode code = NetBiosCall(block);
    if (code != NcbCode::Success) {
        FreeBlock(block);
        TptSetLastErr(MapNBToWinErr(code));
    }
    return code;
}

void CNetBiosRegistrant::FreeBlock(tagXNCB& block)
{
    if (block.eventIdx >= 0) {
        m_requestTable[block.eventIdx] = false;
        m_frame.Detail(m_slot, "cmd=%s, cur=%d, max=%d, nEvents=%d",
                       block.byCommand == NcbCommand::Listen ? "listen" : "recv", block.eventIdx, kRequestTableSize - 1,
                       std::ranges::count(m_requestTable, true));
    }
    // The key is copied, since erase takes it by reference and the serial lies inside the element
    // being destroyed.
    m_blocks.erase(uint32_t{block.serial});
}

// Each request holds an entry of m_requestTable, which listens and receives share, until FreeBlock
// clears it. Returns how many were posted: if the second of two fails, its entry is already free
// again and the result is 1.
int CNetBiosRegistrant::PostRequests(NcbCommand command, int count, uint8_t session)
{
    const bool isListen = command == NcbCommand::Listen;
    int posted = 0;
    for (; posted < count; ++posted) {
        bool* const entry = std::ranges::find(m_requestTable, false);
        if (entry == std::end(m_requestTable))
            break;
        *entry = true;
        tagXNCB& block = AddBlock(command, m_received, std::vector<uint8_t>(isListen ? 0 : kPieceSize));
        block.eventIdx = static_cast<int>(entry - m_requestTable);
        block.byLocalSession = session;
        if (!IssueRequest(block))
            break;
    }
    if (posted > 0)
        m_frame.Log(m_slot, "rgstIdx=%d,NBIdx=%d, %d %s posted!", m_rgstIdx, m_slot, posted,
                    isListen ? "Listens" : "Rcvs");
    return posted;
}

// Also used to issue a finished block again, so it resets what the completion filled in: the
// caller's name and the session. A Receive keeps its session, as it is bound to that one; a listen
// or receive-any takes whichever comes. "*" lets a listen accept any caller.
bool CNetBiosRegistrant::IssueRequest(tagXNCB& block)
{
    block.cRemoteName = PadName("*");
    block.byNameNumber = m_nameNumber;
    if (block.byCommand != NcbCommand::Receive)
        block.byLocalSession = 0;
    const NcbCode code = Issue(block);
    return code == NcbCode::Success || !isNBErr(code, "recv");
}

HCONNECTION CNetBiosRegistrant::Call(std::string_view target)
{
    tagNCB block = MakeBlock(NcbCommand::Call);
    block.cRemoteName = PadName(target);
    m_frame.Log(m_slot, "calling %s", ToText(block.cRemoteName));
    m_frame.Log(m_slot, "from %s", ToText(m_name));
    if (const NcbCode code = Run(block, kCallSeconds); code != NcbCode::Success) {
        m_frame.Log(m_slot, "call target not responding, rc=0x%x", code);
        return 0;
    }

    const uint8_t session = block.byLocalSession;
    // The session is listed before its receive is posted, so that the first data finds a reader.
    if (!m_closed && AddToSessionList(session) && PostRequests(NcbCommand::Receive, 1, session) > 0)
        return session;
    // The caller never learned of this session, so it goes without a hangup notice.
    m_sessions.erase(session);
    Hangup(session);
    return 0;
}

bool CNetBiosRegistrant::Send(HCONNECTION connection, const uint8_t* data, size_t length, void* bracket)
{
    if (!data) {
        m_frame.Detail(m_slot, "NULL send msg!");
        return false;
    }
    if (!m_sessions.contains(connection)) {
        m_frame.Log(m_slot, "[NB] WRITE:connID=0x%X CB not found!", connection);
        return false;
    }
    if (length > kMaxTptMessageLength) {
        m_frame.Detail(m_slot, "[NB]Invalid send msg length(>32767)!");
        return false;
    }

    // The frame ends with this call but NetBIOS reads on, so each piece is copied into its own
    // block. A frame of 20000 bytes goes as 8232, 8232 and 3536.
    const std::vector<uint8_t> frame = MakeMessageFrame({data, length});
    for (std::span<const uint8_t> rest = frame; !rest.empty();) {
        const auto piece = rest.first(std::min<size_t>(rest.size(), kPieceSize));
        rest = rest.subspan(piece.size());
        tagXNCB& block = AddBlock(NcbCommand::Send, m_sent, {piece.begin(), piece.end()});
        block.byLocalSession = static_cast<uint8_t>(connection);
        // Only the last piece carries the bracket, so it comes back once the end of the message is
        // sent; earlier pieces report null.
        block.lpBracket = rest.empty() ? bracket : nullptr;
        if (Issue(block) != NcbCode::Success)
            return false;
    }
    return true;
}

// Waits up to 7 seconds and pumps. It leaves m_sessions alone: an entry still there is removed by
// EndSession when a receive or send on the session fails.
void CNetBiosRegistrant::Hangup(HCONNECTION connection)
{
    if (connection == 0)
        return;
    tagNCB block = MakeBlock(NcbCommand::HangUp);
    block.byLocalSession = static_cast<uint8_t>(connection);
    Run(block, kHangupSeconds);
}

bool CNetBiosRegistrant::SendDatagram(std::string_view target, std::span<const uint8_t> data)
{
    if (data.size() > kMaxNetBiosDatagram) {
        TptSetLastErr(TptError::InvalidFunction);
        return false;
    }
    tagXNCB& block = AddBlock(NcbCommand::SendDatagram, m_sent, {data.begin(), data.end()});
    block.cRemoteName = PadName(target);
    return Issue(block) == NcbCode::Success;
}

// An unknown serial belongs to a block freed since the message was posted, and is ignored. Sends
// and datagrams are told by their routine, the rest by their command.
void CNetBiosRegistrant::OnCompleted(uint32_t serial)
{
    const auto found = m_blocks.find(serial);
    if (found == m_blocks.end())
        return;
    tagXNCB& block = found->second;
    if (block.lpCallback == m_sent)
        HandleSent(block);
    else if (block.byCommand == NcbCommand::Listen)
        HandleAccept(block);
    else
        HandleReceive(block);
}

void CNetBiosRegistrant::HandleSent(tagXNCB& block)
{
    // Copied out first, as the block is freed before the notification and its handler may start
    // new sends.
    const NcbCode code = block.byCompletionCode;
    const uint8_t session = block.byLocalSession;
    void* const bracket = block.lpBracket;
    FreeBlock(block);
    m_frame.Detail(m_slot, "Send NCB freed!");
    if (code == NcbCode::Success)
        return m_frame.NotifySent(m_slot, bracket);

    m_frame.Log(m_slot, "rgstIdx=%d,conn=0x%x,%s on %s !", m_rgstIdx, session, DescribeCode(code), "send");
    EndSession(session, HANGUPTYPE::hangupSndNoRsp);
    TptSetLastErr(TptError::ConnectionLost);
}

void CNetBiosRegistrant::HandleAccept(tagXNCB& block)
{
    if (block.byCompletionCode != NcbCode::Success) {
        m_frame.Log(m_slot, "rgstIdx=%d,%s on %s, eventIdx=%d", m_rgstIdx, DescribeCode(block.byCompletionCode),
                    "listen", block.eventIdx);
        TptSetLastErr(TptError::ConnectionLost);
        return FreeBlock(block);
    }

    const uint8_t session = block.byLocalSession;
    // Listed before the notification, because Send refuses a connection that is not in m_sessions
    // and the handler may answer at once.
    const bool hasRoom = AddToSessionList(session);
    if (hasRoom)
        m_frame.NotifyCall(m_slot, session, ToText(block.cRemoteName));
    m_frame.Detail(m_slot, "Reposting listen NCB");
    // Overwrites the session and the caller's name in the block, so both were used above.
    // Listening again before the hangup keeps the server reachable during that wait.
    IssueRequest(block);
    if (!hasRoom)
        Hangup(session);
}

void CNetBiosRegistrant::HandleReceive(tagXNCB& block)
{
    const NcbCode code = block.byCompletionCode;
    const uint8_t session = block.byLocalSession;
    if (code != NcbCode::Success) {
        const bool isAny = block.byCommand == NcbCommand::ReceiveAny;
        const std::string line = Format("rgstIdx=%d,%s on %s, eventIdx=%d", m_rgstIdx, DescribeCode(code),
                                        isAny ? "recv any" : "recv", block.eventIdx);
        if (code == NcbCode::SessionClosed || code == NcbCode::Cancelled)
            m_frame.Detail(m_slot, "%s", line);
        else
            m_frame.Log(m_slot, "%s", line);
        TptSetLastErr(TptError::ConnectionLost);
        EndSession(session, HANGUPTYPE::hangupRemote);

        // No peer may use up a server's receives, so one that was too short for a message is issued again as well.
        const bool isOver = code == NcbCode::SessionClosed || code == NcbCode::SessionAborted;
        if (isAny && (isOver || code == NcbCode::Incomplete)) {
            m_frame.Detail(m_slot, "Reposting Rcv NCB");
            IssueRequest(block);
        } else {
            FreeBlock(block);
        }
        if (!isOver)
            Hangup(session);
        return;
    }

    const auto found = m_sessions.find(session);
    if (found == m_sessions.end())
        m_frame.Log(m_slot, "[NB] READ:connID=0x%X CB not found!", session);
    // The data is read before the block is issued again, since that hands the buffer back to
    // NetBIOS. Data for an unlisted session is dropped, but the receive goes on.
    const bool isLost = found != m_sessions.end() &&
                        !HandleRead(session, found->second, std::span(block.data).first(block.wDataLength));
    IssueRequest(block);
    // After an invalid length the start of the next message cannot be found, so the session ends.
    // The hangup comes last because it pumps.
    if (isLost) {
        EndSession(session, HANGUPTYPE::hangupRemote);
        Hangup(session);
    }
}

// Pieces and messages need not line up. The outer loop gathers a message that spans pieces; the
// inner one hands out each message that one piece completes. Returns false once a length is
// invalid.
bool CNetBiosRegistrant::HandleRead(uint8_t session, CFrameReader& reader, std::span<const uint8_t> bytes)
{
    while (!bytes.empty()) {
        // Asked for anew on each pass, as taking a length may resize the buffer and so void an
        // earlier span.
        const std::span<uint8_t> room = reader.GetRoom();
        const size_t count = std::min(room.size(), bytes.size());
        std::copy_n(bytes.begin(), count, room.begin());
        reader.Commit(count);
        bytes = bytes.subspan(count);

        if (!reader.IsLengthDue())
            m_frame.Detail(m_slot, "[NB] READ:connID=%X cnt=%d", session, reader.GetCount());
        else if (getMsgLen(session, reader))
            m_frame.Detail(m_slot, "[NB] READ:connID=%X msgLen=%d cnt=%d", session, reader.GetFrameLength(),
                           reader.GetCount());
        else
            return false;

        while (reader.HasMessage()) {
            // The message lies in the reader's own buffer, so it is passed on before it is
            // dropped.
            m_frame.NotifyPacket(m_slot, session, reader.GetMessage());
            reader.DropMessage();
            if (!reader.IsLengthDue())
                break;
            if (!getMsgLen(session, reader))
                return false;
            m_frame.Detail(m_slot, "[NB] READ(nxt):connID=%X msgLen=%d cnt=%d", session, reader.GetFrameLength(),
                           reader.GetCount());
        }
    }
    return true;
}

bool CNetBiosRegistrant::getMsgLen(uint8_t session, CFrameReader& reader)
{
    const size_t oldSize = reader.GetBufferSize();
    if (!reader.TakeLength()) {
        m_frame.Log(m_slot, "[NB] READ:connID=%X Invalid logical msg length!", session);
        return false;
    }
    if (reader.GetBufferSize() != oldSize)
        m_frame.Detail(m_slot, "[NB] READ:connID=0x%X resize buf from %d to %d", session, oldSize,
                       reader.GetBufferSize());
    return true;
}

// False when the table is full or the session is already listed. A server with 201 sessions still
// takes one more; with 202 it refuses.
bool CNetBiosRegistrant::AddToSessionList(uint8_t session)
{
    return m_sessions.size() < (m_isServer ? kMaxServerSessions : kMaxClientSessions) &&
           m_sessions.try_emplace(session).second;
}

// The erase decides whether to notify, so a session whose send and receive both fail is reported
// once, with the type of whichever came first.
void CNetBiosRegistrant::EndSession(uint8_t session, HANGUPTYPE type)
{
    if (m_sessions.erase(session))
        m_frame.NotifyHangup(m_slot, session, type);
}
