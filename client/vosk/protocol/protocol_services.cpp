/*
 * Holds the one set of service pointers that the protocol code shares, encodes the answer to an
 * upgrade offer, and forwards file fetches to the service set there.
 */
#include "client/vosk/protocol/protocol_services.h"

#include "client/vosk/protocol/client_connection.h"

void SendUpgradeStatus(CClientConnection& connection, int16_t offerId, UpgradeStatus status)
{
    connection.Send(CFlat().WriteCompact(offerId).WriteU8(static_cast<uint8_t>(status)));
}

ProtocolServices& GetProtocolServices()
{
    static ProtocolServices services;
    return services;
}

FileError CClientConnection::FetchFile(const CFileData& item, FileFetch fetch)
{
    CFetchService* const fetches = GetProtocolServices().fetches;
    // Without a fetch service the call fails at once, and `fetch` has not been moved from.
    return fetches ? fetches->FetchFile(*this, item, std::move(fetch)) : FileError::Generic;
}
