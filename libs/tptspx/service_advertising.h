#pragma once

#include "libs/tptspx/request_blocks.h"
#include "libs/tptspx/sap_packet.h"

#include <list>
#include <optional>

/// The process's one list of servers, the queries that fill it and, for a server, its advertisement and its answers.
/// A `socket` is the IPX socket on which the registration in `slot` hears answers.
class CServiceAdvertising {
public:
    CServiceAdvertising(const CTransportFrame& frame, CRequestBlocks& blocks) : m_frame(frame), m_blocks(blocks) {}

    /// Waits for answers, the whole time-out unless the `awaited` server is among them. True if any server is known.
    bool Query(int slot, uint16_t socket, QUERYTYPE type, const std::string& awaited = {});

    /// Asks the network unless the server is listed.
    std::optional<IPXAddress> addrOfServerName(int slot, uint16_t socket, const std::string& name);

    /// Advertises the server once a minute from now on. False when another has its name.
    bool netServerAdvertise(int slot, const std::string& name, uint16_t spxSocket);
    void OnAdvertisingBlockCompleted();
    void AnnounceShutdown(int slot);

    void OnPacket(const tagXECB& block);

    /// Stops advertising without a word and forgets the servers. Returns how many there were.
    size_t Clear();

private:
    const SERVERID* listFindServerName(const std::string& name) const;
    void sndQueryRsp(int slot, SapType query, const IPXAddress& querier);
    void rcvQueryRsp(int slot, const SERVERID& server);
    void addAdvertisedServer(int slot, const SERVERID& server);
    /// Lists a named server that is not listed yet, and says whether it did.
    bool AddToList(int slot, const SERVERID& server, const char* caller, const char* whenKnown);
    void delAdvertisedServer(int slot, const SERVERID& server);
    void PassOn(int slot, const SERVERID& server);

    const CTransportFrame& m_frame;
    CRequestBlocks& m_blocks;

    /// The registrations' target lists point to these names.
    std::list<SERVERID> m_servers;

    SERVERID m_own;
    std::optional<ECB> m_advertisement;
    bool m_justAdvertised = false;
};
