#pragma once

#include "libs/tptmgr/tpt_types.h"
#include "tests/server/registry.h"

#include <memory>
#include <string>

class CServer;

/// Takes calls for as long as it lives, and owns their sessions, each of which has a CPeer.
class CListener {
public:
    virtual ~CListener() = default;
};

struct TransportEntry {
    /// What --transport calls it.
    std::string_view key;
    /// Null when it cannot listen there.
    std::unique_ptr<CListener> (*listen)(CServer& server, const std::string& address);
};

/// Each kind of transport has one.
using CTransportTable = CRegistry<TransportEntry>;

/// Listens through the transport manager. `station` is a name or an address, as the protocol wants it.
std::unique_ptr<CListener> ListenOnNetwork(CServer& server, PROTOCOLTYPE protocol, const std::string& station,
                                           uint16_t wordParam);
