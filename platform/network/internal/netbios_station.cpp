/*
 * Runs the NetBIOS commands of one station over links to the others. Start checks a command and
 * either answers at once or returns Pending, keeping a pointer to the block in a search, the
 * waiting list or a session's writes. Advance must then run when a link changes or time passes; it
 * moves searches, visitors, sessions and retired links on, and hands blocks back through
 * CompleteBlock. Name numbers tie blocks and sessions to m_names, so a name may go only after what
 * refers to it.
 */
#include "platform/network/internal/netbios_station.h"

#include "platform/core/clock.h"

#include <algorithm>

namespace {

// Numbers run from 1 to 254, for names and for sessions; 0 stands for none.
constexpr size_t kMaxNumber = 254;
constexpr size_t kNameLength = NetBiosName().size();
constexpr char kAnyName = '*';

/// How long the other stations have to object to a new name.
constexpr int64_t kClaimMs = 2000;
// Longer than kVisitMs, so that the Busy of a station without a fitting listen can arrive before
// the caller gives up.
constexpr int64_t kCallMs = 12'000;
/// How long a caller is kept waiting for a listen.
constexpr int64_t kVisitMs = 8000;
constexpr int64_t kLingerMs = 30'000;

constexpr uint8_t kStateEstablished = 3;
constexpr uint8_t kStateHangingUp = 4;
constexpr uint8_t kStateHungUp = 5;
constexpr uint8_t kStateAborted = 6;

// They outlast the station, so that a number is not used again soon.
uint8_t g_lastNameNumber = 0;
uint8_t g_lastSessionNumber = 0;

/// The table must have room.
template <class Table>
uint8_t TakeNumber(const Table& table, uint8_t& last)
{
    // After 253 comes 254, and then 254 % 254 + 1 = 1; numbers in use are passed over.
    do
        last = static_cast<uint8_t>(last % kMaxNumber + 1);
    while (table.contains(last));
    return last;
}

std::span<const uint8_t> GetData(const tagNCB& block)
{
    return {static_cast<const uint8_t*>(block.lpNcbData), block.wDataLength};
}

// Calls and datagrams carry the addressed name first and the sender's second, which ServeVisitor
// relies on.
std::vector<uint8_t> JoinNames(const NetBiosName& first, const NetBiosName& second)
{
    std::vector<uint8_t> bytes(2 * kNameLength);
    std::ranges::copy(second, std::ranges::copy(first, bytes.begin()).out);
    return bytes;
}

/// What the record lacks of it is zero.
NetBiosName ReadName(const LinkRecord& record, size_t index)
{
    NetBiosName name{};
    for (size_t i = 0, at = index * kNameLength; i < kNameLength && at < record.bytes.size(); ++i, ++at)
        name[i] = static_cast<char>(record.bytes[at]);
    return name;
}

} // namespace

void CompleteBlock(tagNCB& block, NcbCode code)
{
    // The code has to be in place before the callback, which may read it.
    block.byCompletionCode = code;
    if (block.lpCallback)
        block.lpCallback(&block);
}

NcbCode FillBlock(tagNCB& block, std::span<const uint8_t> bytes)
{
    // The length is the buffer's size on entry and the number of bytes copied on return. A room of
    // 100 for 150 bytes gives 100 and Incomplete; a room of 200 gives 150 and Success.
    block.wDataLength = static_cast<uint16_t>(std::min<size_t>(block.wDataLength, bytes.size()));
    std::copy_n(bytes.begin(), block.wDataLength, static_cast<uint8_t*>(block.lpNcbData));
    return block.wDataLength == bytes.size() ? NcbCode::Success : NcbCode::Incomplete;
}

CNetBiosStation::CNetBiosStation(Stations stations, CNetBiosLink::Handler onChange)
    : m_stations(std::move(stations)), m_onChange(onChange)
{
}

NcbCode CNetBiosStation::Start(tagNCB& block)
{
    switch (block.byCommand) {
    case NcbCommand::AddName:
    case NcbCommand::AddGroupName:
        return AddName(block);
    case NcbCommand::DeleteName:
        return DeleteName(block);
    case NcbCommand::Call:
        return Call(block);
    case NcbCommand::Listen:
        block.byNameNumber = FindName(block);
        return Await(block, block.byNameNumber != 0, NcbCode::BadName);
    case NcbCommand::Send:
    case NcbCommand::HangUp:
        return Write(block);
    case NcbCommand::Receive:
        // A receive names only its session. The name's number is added so that DeleteName and the
        // counts of GetSessionStatus can find the waiting block.
        if (const Session* session = FindSession(block))
            block.byNameNumber = session->nameNumber;
        return Await(block, FindSession(block), NcbCode::BadSession);
    case NcbCommand::ReceiveAny:
    case NcbCommand::ReceiveDatagram:
        return Await(block, HasNameNumber(block), NcbCode::BadNameNumber);
    case NcbCommand::SendDatagram:
        return SendDatagram(block);
    case NcbCommand::Cancel:
        // Here the data pointer leads to the block to cancel, not to a buffer.
        return Cancel(*static_cast<tagNCB*>(block.lpNcbData));
    case NcbCommand::SessionStatus:
        return GetSessionStatus(block);
    default:
        return NcbCode::BadCommand;
    }
}

NcbCode CNetBiosStation::AddName(tagNCB& block)
{
    // An asterisk means any name in listens and status requests, so no real name may begin with
    // it.
    if (block.cLocalName[0] == kAnyName || block.cLocalName[0] == '\0')
        return NcbCode::BadName;
    if (FindName(block))
        return EnterName(block);
    if (!m_listener) {
        // The port opens with the first name, before the claims go out. Each accepted link becomes
        // a visitor with 8 seconds to be served.
        m_listener = CNetBiosListener::Open({m_stations.address, m_stations.netBiosPort}, [this](int descriptor) {
            m_visitors.push_back({std::make_unique<CNetBiosLink>(descriptor, m_onChange), GetTickCount() + kVisitMs});
            m_onChange();
        });
    }
    if (!m_listener)
        return NcbCode::AdapterMalfunction;

    const std::vector<uint8_t> name(block.cLocalName.begin(), block.cLocalName.end());
    // Only the others are asked. EnterName follows in ServeSearch, when none has objected.
    m_searches.push_back({&block, Broadcast(LinkRecordType::Claim, name, false), GetTickCount() + kClaimMs});
    return NcbCode::Pending;
}

NcbCode CNetBiosStation::EnterName(tagNCB& block)
{
    // Looks again even after a claim, since a second AddName for the same name may have finished
    // in the meantime.
    if ((block.byNameNumber = FindName(block))) {
        ++m_names.at(block.byNameNumber).users;
        return NcbCode::DuplicateName;
    }
    if (m_names.size() == kMaxNumber)
        return NcbCode::NameTableFull;
    block.byNameNumber = TakeNumber(m_names, g_lastNameNumber);
    m_names[block.byNameNumber] = {block.byAdapterNumber, block.cLocalName,
                                   block.byCommand == NcbCommand::AddGroupName};
    return NcbCode::Success;
}

NcbCode CNetBiosStation::DeleteName(const tagNCB& block)
{
    const uint8_t number = FindName(block);
    if (number == 0)
        return NcbCode::BadName;
    // A name added twice survives the first delete; the second one takes it away.
    if (--m_names.at(number).users > 0)
        return NcbCode::Success;

    const auto usesName = [number](const tagNCB& other) { return other.byNameNumber == number; };
    // What still waits under this number must end before the name goes, because lookups with
    // m_names.at throw for a missing number.
    while (tagNCB* waiting = TakeWaiting(usesName))
        CompleteBlock(*waiting, NcbCode::NameDeleted);
    m_searches.remove_if([&](const Search& search) {
        const bool isCall = search.block->byCommand == NcbCommand::Call && usesName(*search.block);
        if (isCall)
            CompleteBlock(*search.block, NcbCode::NameDeleted);
        return isCall;
    });

    bool hadSessions = false;
    for (auto& [sessionNumber, session] : m_sessions) {
        // Sessions that have ended already do not change the result, but are erased below all the
        // same.
        if (session.nameNumber == number && !session.end) {
            hadSessions = true;
            EndSession(session, NcbCode::SessionAborted);
        }
    }
    std::erase_if(m_sessions, [number](const auto& entry) { return entry.second.nameNumber == number; });
    m_names.erase(number);
    return hadSessions ? NcbCode::NameDeregistered : NcbCode::Success;
}

NcbCode CNetBiosStation::Call(tagNCB& block)
{
    block.byNameNumber = FindName(block);
    if (block.byNameNumber == 0)
        return NcbCode::BadName;
    const std::vector<uint8_t> names = JoinNames(block.cRemoteName, block.cLocalName);
    // This station is called as well, so both ends of a session may be on it.
    m_searches.push_back({&block, Broadcast(LinkRecordType::Call, names, true), GetTickCount() + kCallMs});
    return NcbCode::Pending;
}

NcbCode CNetBiosStation::Write(tagNCB& block)
{
    Session* session = FindSession(block);
    if (!session)
        return NcbCode::BadSession;
    // This has to come before the link is used: EndSession has moved it out of an ended session.
    if (session->end || session->hangingUp)
        return session->end.value_or(NcbCode::SessionClosed);

    session->hangingUp = block.byCommand == NcbCommand::HangUp;
    const uint64_t position = session->hangingUp ? session->link->Write(LinkRecordType::HangUp)
                                                 : session->link->Write(LinkRecordType::Message, GetData(block));
    // The block completes once the socket has taken the stream up to this position, which does not
    // mean that the peer has read it.
    session->writes.emplace_back(&block, position);
    if (session->hangingUp)
        session->link->Finish();
    return NcbCode::Pending;
}

NcbCode CNetBiosStation::SendDatagram(const tagNCB& block)
{
    if (block.wDataLength > kMaxNetBiosDatagram)
        return NcbCode::BadBufferSize;
    if (block.byNameNumber != 0 && !HasNameNumber(block))
        return NcbCode::BadNameNumber;

    const NetBiosName sender = block.byNameNumber ? m_names.at(block.byNameNumber).text : NetBiosName{};
    std::vector<uint8_t> bytes = JoinNames(block.cRemoteName, sender);
    bytes.insert(bytes.end(), GetData(block).begin(), GetData(block).end());
    // Retired links go on sending after this returns, so Success says nothing about delivery.
    for (LinkPtr& link : Broadcast(LinkRecordType::Datagram, bytes, true))
        Retire(std::move(link));
    return NcbCode::Success;
}

NcbCode CNetBiosStation::Await(tagNCB& block, bool isValid, NcbCode refusal)
{
    if (!isValid)
        return refusal;
    // The block is only queued, even if its data is there already; a later Advance serves it, the
    // oldest fitting block first.
    m_waiting.push_back(&block);
    return NcbCode::Pending;
}

NcbCode CNetBiosStation::Cancel(tagNCB& target)
{
    size_t found = m_waiting.remove(&target);
    found += m_searches.remove_if([&](const Search& search) { return search.block == &target; });
    for (auto& [number, session] : m_sessions) {
        // The write is taken out first, so that EndSession does not complete the target a second
        // time. A cancelled HangUp ends the session, as its stream is finished already.
        if (session.writes.remove_if([&](const auto& write) { return write.first == &target; }) == 0)
            continue;
        ++found;
        if (target.byCommand == NcbCommand::HangUp)
            EndSession(session, NcbCode::SessionAborted);
    }
    if (found == 0)
        return NcbCode::CompletedBeforeCancel;
    CompleteBlock(target, NcbCode::Cancelled);
    return NcbCode::Success;
}

NcbCode CNetBiosStation::GetSessionStatus(tagNCB& block) const
{
    const uint8_t wanted = FindName(block);
    // Number 0 with an asterisk asks for all names of the adapter.
    if (wanted == 0 && block.cLocalName[0] != kAnyName)
        return NcbCode::BadName;
    const auto isWanted = [&](uint8_t name) {
        return wanted ? name == wanted : m_names.at(name).adapter == block.byAdapterNumber;
    };
    const auto countWaiting = [&](NcbCommand command, uint8_t session) {
        return static_cast<uint8_t>(std::ranges::count_if(m_waiting, [&](const tagNCB* waiting) {
            return waiting->byCommand == command && isWanted(waiting->byNameNumber) &&
                   (session == 0 || waiting->byLocalSession == session);
        }));
    };

    // Four bytes come first: the name's number, the count of sessions, and the waiting
    // ReceiveDatagram and ReceiveAny blocks. Each session then adds its number, its state, both
    // names, its waiting receives and its unfinished writes.
    std::vector<uint8_t> status{wanted, 0, countWaiting(NcbCommand::ReceiveDatagram, 0),
                                countWaiting(NcbCommand::ReceiveAny, 0)};
    for (const auto& [number, session] : m_sessions) {
        if (!isWanted(session.nameNumber))
            continue;
        ++status[1];
        status.push_back(number);
        if (session.end)
            status.push_back(session.end == NcbCode::SessionClosed ? kStateHungUp : kStateAborted);
        else
            status.push_back(session.hangingUp ? kStateHangingUp : kStateEstablished);
        const std::vector<uint8_t> names = JoinNames(m_names.at(session.nameNumber).text, session.remoteName);
        status.insert(status.end(), names.begin(), names.end());
        status.push_back(countWaiting(NcbCommand::Receive, number));
        status.push_back(static_cast<uint8_t>(session.writes.size()));
    }
    return FillBlock(block, status);
}

// Names belong to an adapter, so the same text may have a number on each.
uint8_t CNetBiosStation::FindName(const tagNCB& block) const
{
    for (const auto& [number, name] : m_names) {
        if (name.adapter == block.byAdapterNumber && name.text == block.cLocalName)
            return number;
    }
    return 0;
}

bool CNetBiosStation::HasNameNumber(const tagNCB& block) const
{
    const auto found = m_names.find(block.byNameNumber);
    return found != m_names.end() && found->second.adapter == block.byAdapterNumber;
}

// Groups do not count, so that several stations can hold the same group name. The adapter is
// ignored, as other stations ask by text alone.
bool CNetBiosStation::HoldsUniqueName(const NetBiosName& text) const
{
    return std::ranges::any_of(m_names,
                               [&](const auto& entry) { return entry.second.text == text && !entry.second.isGroup; });
}

CNetBiosStation::Session* CNetBiosStation::FindSession(const tagNCB& block)
{
    const auto found = m_sessions.find(block.byLocalSession);
    if (found == m_sessions.end() || m_names.at(found->second.nameNumber).adapter != block.byAdapterNumber)
        return nullptr;
    return &found->second;
}

tagNCB* CNetBiosStation::TakeWaiting(const std::function<bool(const tagNCB&)>& fits)
{
    const auto found = std::ranges::find_if(m_waiting, [&](const tagNCB* block) { return fits(*block); });
    if (found == m_waiting.end())
        return nullptr;
    tagNCB* block = *found;
    m_waiting.erase(found);
    return block;
}

std::list<CNetBiosStation::LinkPtr> CNetBiosStation::Broadcast(LinkRecordType type, std::span<const uint8_t> bytes,
                                                               bool toSelf) const
{
    std::vector<uint32_t> hosts = m_stations.others;
    if (toSelf)
        hosts.push_back(m_stations.address);
    std::list<LinkPtr> links;
    for (const uint32_t host : hosts) {
        // Connecting goes on in the background, with the record waiting in the link's output.
        links.push_back(CNetBiosLink::Connect(m_stations.address, {host, m_stations.netBiosPort}, m_onChange));
        links.back()->Write(type, bytes);
    }
    return links;
}

void CNetBiosStation::OpenSession(tagNCB& block, LinkPtr link)
{
    if (m_sessions.size() == kMaxNumber)
        return CompleteBlock(block, NcbCode::SessionTableFull);
    block.byLocalSession = TakeNumber(m_sessions, g_lastSessionNumber);
    // The session is in the table before the callback runs, which may use it at once.
    m_sessions.emplace(block.byLocalSession, Session{block.byNameNumber, block.cRemoteName, std::move(link)});
    CompleteBlock(block, NcbCode::Success);
}

void CNetBiosStation::EndSession(Session& session, NcbCode code)
{
    // Set first, so that callbacks find the session closed to further writes. The entry itself
    // stays until ServeSession has told a receive of the end.
    session.end = code;
    for (const auto& [block, position] : std::exchange(session.writes, {}))
        CompleteBlock(*block, code);
    Retire(std::move(session.link));
}

void CNetBiosStation::Retire(LinkPtr link)
{
    // Destroying the link now would lose output that the socket has not taken yet.
    link->Finish();
    m_retired.push_back({std::move(link), GetTickCount() + kLingerMs});
}

void CNetBiosStation::Advance()
{
    m_searches.remove_if([this](Search& search) { return ServeSearch(search); });
    m_visitors.remove_if([this](TimedLink& visitor) { return ServeVisitor(visitor); });
    for (auto entry = m_sessions.begin(); entry != m_sessions.end();)
        entry = ServeSession(entry->first, entry->second) ? m_sessions.erase(entry) : std::next(entry);
    m_retired.remove_if([](const TimedLink& old) { return old.link->HasEnded() || GetTickCount() > old.deadline; });

    // Only these three have deadlines, so the hook exists only while one of them does.
    if (m_searches.empty() && m_visitors.empty() && m_retired.empty())
        m_deadlineHook.reset();
    else if (!m_deadlineHook)
        m_deadlineHook.emplace(m_onChange);
}

bool CNetBiosStation::ServeSearch(Search& search)
{
    tagNCB& block = *search.block;
    const bool isCall = block.byCommand == NcbCommand::Call;
    // One Yes decides: it gives a Call its session and refuses a new name. Another answer is only
    // noted, because a different station may still say Yes.
    for (LinkPtr& link : search.links) {
        const LinkRecord* answer = link->Peek();
        if (answer && answer->type == LinkRecordType::Yes) {
            // ServeSession ends a session on a record that is no Message, so the Yes must not stay
            // in the link.
            link->Pop();
            if (isCall)
                OpenSession(block, std::move(link));
            else
                CompleteBlock(block, NcbCode::NameInUse);
            return true;
        }
        if (answer)
            search.failure = NcbCode::SessionRejected;
    }

    // Links that answered or ended are done with. With none left the search ends early, so a
    // station without others gets its name at the first Advance instead of after 2 seconds.
    search.links.remove_if([](const LinkPtr& link) { return link->Peek() || link->HasEnded(); });
    if (!search.links.empty() && GetTickCount() <= search.deadline)
        return false;
    CompleteBlock(block, isCall ? search.failure : EnterName(block));
    return true;
}

// True drops the visitor together with its link. A caller or claimant whose name is not held here
// as a unique one gets no answer and just sees the link end.
bool CNetBiosStation::ServeVisitor(TimedLink& visitor)
{
    const LinkRecord* record = visitor.link->Peek();
    if (!record)
        return visitor.link->HasEnded() || GetTickCount() > visitor.deadline;

    const NetBiosName target = ReadName(*record, 0);
    const NetBiosName sender = ReadName(*record, 1);
    if (record->type == LinkRecordType::Call && HoldsUniqueName(target))
        return ServeCaller(visitor, target, sender);
    if (record->type == LinkRecordType::Claim && HoldsUniqueName(target))
        visitor.link->Write(LinkRecordType::Yes);
    if (record->type == LinkRecordType::Datagram && record->bytes.size() >= 2 * kNameLength)
        DeliverDatagram(target, sender, std::span(record->bytes).subspan(2 * kNameLength));
    return true;
}

bool CNetBiosStation::ServeCaller(TimedLink& visitor, const NetBiosName& called, const NetBiosName& calling)
{
    const auto fits = [&](const tagNCB& block) {
        return block.byCommand == NcbCommand::Listen && block.cLocalName == called &&
               (block.cRemoteName[0] == kAnyName || block.cRemoteName == calling);
    };
    // The Call stays in the link until a listen fits, so each Advance comes here again, for up to
    // 8 seconds.
    if (m_sessions.size() == kMaxNumber || GetTickCount() > visitor.deadline) {
        visitor.link->Write(LinkRecordType::Busy);
        return true;
    }
    tagNCB* listen = TakeWaiting(fits);
    if (!listen)
        return false;
    // A listen for any name learns here who called, and OpenSession stores it as the remote name.
    listen->cRemoteName = calling;
    visitor.link->Pop();
    visitor.link->Write(LinkRecordType::Yes);
    OpenSession(*listen, std::move(visitor.link));
    return true;
}

bool CNetBiosStation::ServeSession(uint8_t number, Session& session)
{
    const auto takeReceive = [&] {
        tagNCB* taken = TakeWaiting([&](const tagNCB& block) {
            return block.byCommand == NcbCommand::Receive
                       ? block.byLocalSession == number
                       : block.byCommand == NcbCommand::ReceiveAny && block.byNameNumber == session.nameNumber;
        });
        if (taken)
            taken->byLocalSession = number;
        return taken;
    };

    // Writes complete in the order of the stream. EndSession empties the list, which ends the loop
    // before the moved link could be used.
    while (!session.writes.empty() && session.link->HasWritten(session.writes.front().second)) {
        tagNCB& block = *session.writes.front().first;
        session.writes.pop_front();
        CompleteBlock(block, NcbCode::Success);
        if (block.byCommand == NcbCommand::HangUp)
            EndSession(session, NcbCode::SessionClosed);
    }

    while (!session.end) {
        LinkRecord* record = session.link->Peek();
        // Only a HangUp record makes the end orderly; another record, or a link that just ends,
        // aborts. HasEnded is true only when the last record has been taken, so messages are
        // delivered first.
        if (record ? record->type != LinkRecordType::Message : session.link->HasEnded()) {
            const bool isOrderly = record && record->type == LinkRecordType::HangUp;
            EndSession(session, isOrderly ? NcbCode::SessionClosed : NcbCode::SessionAborted);
            break;
        }
        tagNCB* block = record ? takeReceive() : nullptr;
        if (!block)
            return false;
        // A message of 150 bytes gives a receive with room for 100 its first 100 and Incomplete;
        // the record keeps 50, which the next receive gets with Success.
        const NcbCode code = FillBlock(*block, record->bytes);
        if (code == NcbCode::Success)
            session.link->Pop();
        else
            record->bytes.erase(record->bytes.begin(), record->bytes.begin() + block->wDataLength);
        CompleteBlock(*block, code);
    }

    // An ended session waits for one receive to carry its code; only then may it be erased.
    tagNCB* block = takeReceive();
    if (block)
        CompleteBlock(*block, *session.end);
    return block != nullptr;
}

void CNetBiosStation::DeliverDatagram(const NetBiosName& target, const NetBiosName& sender,
                                      std::span<const uint8_t> data)
{
    // Each matching name, such as one held on two adapters, gets a copy in its oldest waiting
    // receive. A name without one misses the datagram.
    for (const auto& entry : m_names) {
        const auto fits = [&](const tagNCB& block) {
            return block.byCommand == NcbCommand::ReceiveDatagram && block.byNameNumber == entry.first;
        };
        if (tagNCB* block = entry.second.text == target ? TakeWaiting(fits) : nullptr) {
            block->cRemoteName = sender;
            CompleteBlock(*block, FillBlock(*block, data));
        }
    }
}
