/*
 * Finds servers through SAP queries and advertises our own server, keeping the known servers in
 * one list. Query sends a question and waits, while OnPacket takes in the answers and
 * advertisements that end the wait. The server side sends its advertisement over and over in one
 * block, driven by OnAdvertisingBlockCompleted, until AnnounceShutdown withdraws it. Servers that
 * come or go are also passed on to the other known servers while we advertise.
 */
#include "libs/tptspx/service_advertising.h"

#include "libs/tptmgr/registrants.h"
#include "libs/tptmgr/targets.h"
#include "libs/tptres/message_ids.h"
#include "libs/tptspx/waiting.h"
#include "platform/controls/list_box.h"
#include "platform/system/profile.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kDefaultQuerySeconds = 5;
// About a minute, at some 18.2 ticks a second.
constexpr uint16_t kAdvertisingTicks = 1080;

// A listed address carries the socket the server takes connections on, so SAP packets need the
// same station with the SAP socket instead.
IPXAddress GetSapAddress(const SERVERID& server)
{
    return {server.address.network, server.address.node, kSapSocket};
}

} // namespace

// A specific query goes to the first server in the list; with an empty list nothing is sent, but
// the wait still runs.
bool CServiceAdvertising::Query(int slot, uint16_t socket, QUERYTYPE type, const std::string& awaited)
{
    const auto ask = [&](const char* kind, SapType query, const IPXAddress& whom) {
        m_frame.Log(slot, "Sending %s query!", kind);
        m_blocks.SendDatagram(slot, socket, whom, MakeSapQuery(query), "snddg");
        m_frame.Detail(slot, "snd dgm to %s", FormatIpxAddress(whom));
    };
    if (type == QUERYTYPE::Nearest)
        ask("nearest", SapType::NearestQuery, kSapBroadcast);
    else if (type == QUERYTYPE::General)
        ask("general", SapType::GeneralQuery, kSapBroadcast);
    else if (!m_servers.empty())
        ask("specific", SapType::GeneralQuery, GetSapAddress(m_servers.front()));

    const int rgstIdx = m_frame.FindUpper(slot);
    // A negative setting counts as no wait.
    const int seconds = std::max(CProfile("TPT.INI").GetInt("CLIENT", "QUERYTIMEOUT", kDefaultQuerySeconds), 0);
    // The slot may lose its registration during the wait, so the index is compared each time.
    // Otherwise the wait ends early once the awaited name is listed.
    HourGlassWait(rgstIdx, seconds, [&] { return m_frame.FindUpper(slot) != rgstIdx || listFindServerName(awaited); });
    if (type == QUERYTYPE::Nearest && !m_servers.empty())
        ShowProgress(m_frame.FindUpper(slot), m_frame.LoadMessage(TptMessage::kFoundNearestServer));
    // True if any server is known, even from before this query; it does not mean that the awaited
    // one answered.
    return !m_servers.empty();
}

std::optional<IPXAddress> CServiceAdvertising::addrOfServerName(int slot, uint16_t socket, const std::string& name)
{
    const int rgstIdx = m_frame.FindUpper(slot);
    const auto isMissing = [&] { return m_frame.FindUpper(slot) == rgstIdx && !listFindServerName(name); };
    // The nearest server is asked for first, and if its answer is not the wanted one, the first
    // listed server is asked for all it knows. Each step is skipped once the name is listed or the
    // registration has ended.
    if (isMissing() && Query(slot, socket, QUERYTYPE::Nearest, name) && isMissing())
        Query(slot, socket, QUERYTYPE::Specific, name);
    const SERVERID* server = listFindServerName(name);
    return server ? std::optional(server->address) : std::nullopt;
}

bool CServiceAdvertising::netServerAdvertise(int slot, const std::string& name, uint16_t spxSocket)
{
    const int rgstIdx = m_frame.FindUpper(slot);
    // Gives a server that already has our name the chance to answer before the check below.
    Query(slot, kSapSocket, QUERYTYPE::General);
    // The registration ended during the query. Nothing is advertised, but the result is true, as
    // false means that the name is taken.
    if (m_frame.FindUpper(slot) != rgstIdx)
        return true;

    // Leaving out the hops sets them back to 1, which matters after AnnounceShutdown has left 16
    // there.
    m_own = {name.substr(0, kMaxServerNameLength), IPXGetInternetworkAddress()};
    m_own.address.socket = spxSocket;
    if (listFindServerName(m_own.name))
        return false;

    // Must exist before addAdvertisedServer, since PassOn tells the other servers nothing without
    // it.
    ECB& block = m_advertisement.emplace();
    block.ESRAddress = IPXSAPPeriodicServiceRoutine;
    block.socketNumber = kSapSocket;
    block.header.destination = kSapBroadcast;
    block.immediateAddress = kIpxBroadcastNode;
    block.data = MakeSapSingle(m_own);
    m_frame.Detail(slot, "snd SAP Advertisement to %s", FormatIpxAddress(kSapBroadcast));
    addAdvertisedServer(slot, m_own);
    // Set before sending, as the completion flips it: true becomes false, and the next step is
    // then the pause.
    m_justAdvertised = true;
    IPXSendPacket(block);
    return true;
}

// Runs both when a send completes and when the timer expires, so the flag tells which it was.
// After a send it turns false and the timer starts; after the timer it turns true and the packet
// goes out again.
void CServiceAdvertising::OnAdvertisingBlockCompleted()
{
    m_justAdvertised = !m_justAdvertised;
    if (m_justAdvertised)
        IPXSendPacket(*m_advertisement);
    else
        IPXScheduleIPXEvent(kAdvertisingTicks, *m_advertisement);
}

void CServiceAdvertising::AnnounceShutdown(int slot)
{
    if (!m_advertisement)
        return;
    ECB& block = *m_advertisement;
    IPXCancelEvent(block);
    // Without this, the completion of the last packet would schedule the advertisement again.
    block.ESRAddress = nullptr;
    // Asks OpenIpxSocket for a dynamic socket.
    block.socketNumber = 0;
    OpenIpxSocket(m_frame, slot, block.socketNumber, "SERVER IPX");

    m_own.hops = kHopsGoingDown;
    block.data = MakeSapSingle(m_own);
    m_frame.Detail(slot, "snd SAP Shutdown to %s", FormatIpxAddress(kSapBroadcast));
    IPXSendPacket(block);
    m_frame.Detail(slot, "SAP Shutdown: After sending shutdown, rc=0x%x", block.completionCode);
    m_frame.Detail(slot, "sap ecb cmpCode=%X", block.completionCode);
    IPXCloseSocket(block.socketNumber);
    // PassOn sends nothing from here on, so delAdvertisedServer below only updates the lists.
    m_advertisement.reset();

    // A station does not hear its own broadcast, and would find the name taken if the server came back.
    delAdvertisedServer(slot, m_own);
}

void CServiceAdvertising::OnPacket(const tagXECB& block)
{
    const int slot = block.slot;
    const SapPacket packet = ParseSapPacket(block.data);
    const bool broadcast = block.header.destination.node == kIpxBroadcastNode;
    m_frame.Detail(slot, "IPX rcv pkt data size=%d rspType=0x%0x", block.data.size(), packet.type);
    // The answer goes to the sender's own address and socket, not to the broadcast address.
    if (packet.asksForUs)
        return sndQueryRsp(slot, packet.type, block.header.source);

    const bool general = packet.type == SapType::GeneralResponse;
    if (!general && packet.type != SapType::NearestResponse)
        return;
    for (const SERVERID& server : packet.entries) {
        // A broadcast general response is an advertisement, and 16 hops in it take the server off
        // the list. A response sent to one station, or a nearest response, counts as an answer to
        // a query, and entries with 16 hops are passed over there.
        const bool goingDown = server.hops == kHopsGoingDown;
        if (general && broadcast && goingDown) {
            delAdvertisedServer(slot, server);
        } else if (general && broadcast) {
            addAdvertisedServer(slot, server);
        } else if (!goingDown) {
            m_frame.Detail(slot, "SAP %s Response Rcvd", general ? "GENERAL" : "NEAREST");
            rcvQueryRsp(slot, server);
        }
    }
}

// Ends the advertising without announcing it, and gives the number of servers forgotten.
size_t CServiceAdvertising::Clear()
{
    m_advertisement.reset();
    return std::exchange(m_servers, {}).size();
}

// The pointer holds until that server is removed; adding others does not disturb it.
const SERVERID* CServiceAdvertising::listFindServerName(const std::string& name) const
{
    const auto found = std::ranges::find(m_servers, name, &SERVERID::name);
    return found == m_servers.end() ? nullptr : &*found;
}

void CServiceAdvertising::sndQueryRsp(int slot, SapType query, const IPXAddress& querier)
{
    const bool nearest = query == SapType::NearestQuery;
    const char* kind = nearest ? "NEAREST" : "GENERAL";
    m_frame.Detail(slot, "Rcvd SAP %s Query!", kind);

    // A span needs contiguous elements, hence the copy of the list.
    const std::vector<SERVERID> servers(m_servers.begin(), m_servers.end());
    std::span<const SERVERID> rest(servers);
    if (nearest && !rest.empty())
        rest = rest.first(1);
    // Ten servers go out as packets of 7 and 3 entries, and an empty list gives no answer at all.
    // A nearest query gets the first server only.
    while (!rest.empty()) {
        const std::span<const SERVERID> entries = rest.first(std::min(rest.size(), kMostSapEntries));
        rest = rest.subspan(entries.size());
        const SapType type = nearest ? SapType::NearestResponse : SapType::GeneralResponse;
        m_blocks.SendDatagram(slot, kSapSocket, querier, MakeSapMultiple(type, entries), "sndsaprsp");

        const std::string text = Format("Send SAP %s Response to %s", kind, FormatIpxAddress(querier));
        if (entries.size() == kMostSapEntries)
            m_frame.Log(slot, "%s", text);
        else
            m_frame.Detail(slot, "%s", text);
    }
}

// Unlike an advertised server, one found by a query is shown in the registrant's list control and
// not passed on to other servers.
void CServiceAdvertising::rcvQueryRsp(int slot, const SERVERID& server)
{
    if (!AddToList(slot, server, "rcvQueryRsp", "found"))
        return;
    if (const HWND list = TptGetServerListCtrlHandle(m_frame.FindUpper(slot)))
        SendMessage(list, LB_ADDSTRING, 0, ToParam(server.name.c_str()));
}

void CServiceAdvertising::addAdvertisedServer(int slot, const SERVERID& server)
{
    if (!AddToList(slot, server, "addAdvertisedServer", "already"))
        return;
    PassOn(slot, server);
    // The last entry is the one AddToList has just appended.
    TptAddTgtToList(m_frame.FindUpper(slot), m_servers.back().name.c_str());
}

// True only for a new name. A known server keeps its first address and hop count, even if the new
// entry differs.
bool CServiceAdvertising::AddToList(int slot, const SERVERID& server, const char* caller, const char* whenKnown)
{
    if (server.name.empty())
        return false;
    if (listFindServerName(server.name)) {
        m_frame.Detail(slot, "%s,%s in list %s", caller, whenKnown, server.name);
        return false;
    }
    m_frame.Log(slot, "%s,add to list %s,%s,%d hops", caller, server.name, FormatIpxAddress(server.address),
                server.hops);
    m_servers.push_back(server);
    return true;
}

// The argument must not refer to an element of m_servers, as it is still used after the removal. A
// server that was not listed is passed on too.
void CServiceAdvertising::delAdvertisedServer(int slot, const SERVERID& server)
{
    if (listFindServerName(server.name)) {
        m_frame.Log(slot, "delAdvertisedServer,remove from list %s", server.name);
        for (int any = 0; any < kMaxRegistrants; ++any)
            TptDelTgtFromList(m_frame.FindUpper(any), server.name.c_str());
        m_servers.remove_if([&](const SERVERID& listed) { return listed.name == server.name; });
    }
    PassOn(slot, server);
}

void CServiceAdvertising::PassOn(int slot, const SERVERID& server)
{
    if (!m_advertisement)
        return;
    for (const SERVERID& other : m_servers) {
        // Neither the server concerned nor our own gets the packet: with A, B and our own listed,
        // news of A goes to B alone.
        if (other.name != server.name && other.name != m_own.name)
            m_blocks.SendDatagram(slot, kSapSocket, GetSapAddress(other), MakeSapSingle(server), "snddg");
    }
}
