#include "platform/network/stations.h"
#include "tests/server/transports/transport.h"

namespace {

constexpr uint32_t kLoopbackNetwork = 127;
constexpr uint16_t kAdapter = 0;

/// The sample's passwords are no secret, so no other machine may call.
std::unique_ptr<CListener> ListenOnNetBios(CServer& server, const std::string& name)
{
    const std::optional<Stations> stations = ReadStations();
    if (!stations || stations->address >> 24 != kLoopbackNetwork)
        return nullptr;
    return ListenOnNetwork(server, PROTOCOLTYPE::NetBios, name, kAdapter);
}

const CTransportTable kTransports{{"netbios", ListenOnNetBios}};

} // namespace
