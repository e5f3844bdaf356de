/*
 * Offers two transports that take a station name and differ only in protocol and wordParam. Both
 * go through ListenOnStation, which checks the address from ReadStations before it calls
 * ListenOnNetwork.
 */
#include "platform/network/stations.h"
#include "tests/server/transports/transport.h"

namespace {

constexpr uint16_t kSpxSocket = 0x864F;
constexpr uint16_t kNetBiosAdapter = 0;
constexpr uint32_t kLoopbackNetwork = 127;

/// The sample's passwords are no secret, so the station must be one that no other machine can call.
std::unique_ptr<CListener> ListenOnStation(CServer& server, PROTOCOLTYPE protocol, const std::string& name,
                                           uint16_t wordParam)
{
    const std::optional<Stations> stations = ReadStations();
    if (!stations || stations->address >> 24 != kLoopbackNetwork)
        return nullptr;
    return ListenOnNetwork(server, protocol, name, wordParam);
}

std::unique_ptr<CListener> ListenOnSpx(CServer& server, const std::string& name)
{
    return ListenOnStation(server, PROTOCOLTYPE::IpxSpx, name, kSpxSocket);
}

std::unique_ptr<CListener> ListenOnNetBios(CServer& server, const std::string& name)
{
    return ListenOnStation(server, PROTOCOLTYPE::NetBios, name, kNetBiosAdapter);
}

const CTransportTable kTransports{{"spx", ListenOnSpx}, {"netbios", ListenOnNetBios}};

} // namespace
