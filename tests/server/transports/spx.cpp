#include "platform/network/stations.h"
#include "tests/server/transports/transport.h"

namespace {

constexpr uint16_t kSpxSocket = 0x864F;
constexpr uint32_t kLoopbackNetwork = 127;

/// The sample's passwords are no secret, so the station must be one that no other machine can call.
std::unique_ptr<CListener> ListenOnSpx(CServer& server, const std::string& name)
{
    const std::optional<Stations> stations = ReadStations();
    if (!stations || stations->address >> 24 != kLoopbackNetwork)
        return nullptr;
    return ListenOnNetwork(server, PROTOCOLTYPE::IpxSpx, name, kSpxSocket);
}

const CTransportTable kTransports{{"spx", ListenOnSpx}};

} // namespace
