/*
 * Builds the station's network settings from the profile, falling back to the struct's defaults
 * for ports and dropping unusable entries from the list.
 */
#include "platform/network/stations.h"

#include "platform/network/socket_address.h"
#include "platform/system/profile.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace {

constexpr char kSection[] = "Stations";

uint16_t ReadPort(const char* key, uint16_t fallback)
{
    const int port = CProfile().GetInt(kSection, key, fallback);
    // The range is checked before the cast, which would turn 65537 into 1.
    return port > 0 && port <= std::numeric_limits<uint16_t>::max() ? static_cast<uint16_t>(port) : fallback;
}

} // namespace

std::optional<Stations> ReadStations()
{
    const std::optional<uint32_t> address = ParseDottedAddress(CProfile().GetString(kSection, "Address"));
    if (!address || *address == 0)
        return std::nullopt;

    Stations stations;
    stations.address = *address;
    stations.ipxPort = ReadPort("IpxPort", stations.ipxPort);
    stations.netBiosPort = ReadPort("NetBiosPort", stations.netBiosPort);

    std::istringstream list(CProfile().GetString(kSection, "Others"));
    // Blanks after a comma are skipped, as inet_aton refuses leading ones.
    for (std::string entry; std::getline(list >> std::ws, entry, ',');) {
        const std::optional<uint32_t> other = ParseDottedAddress(entry);
        // An entry that does not parse is passed over, and the rest still count.
        if (other && *other != *address && std::ranges::count(stations.others, *other) == 0)
            stations.others.push_back(*other);
    }
    return stations;
}
