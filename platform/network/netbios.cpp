#include "platform/network/netbios.h"

#include "platform/core/byte_order.h"
#include "platform/network/internal/netbios_station.h"

namespace {

constexpr uint8_t kAdapterCount = 10;

/// Marks a unit address as one that no maker has handed out.
constexpr uint8_t kLocalUnitMark = 0x02;

/// Lives while it has a name. No static object, as a program may still deregister while its own are destroyed.
CNetBiosStation* g_station = nullptr;

void AdvanceStation()
{
    g_station->Advance();
    if (g_station->IsIdle())
        delete std::exchange(g_station, nullptr);
}

NcbCode GetAdapterStatus(tagNCB& block, uint32_t host)
{
    uint8_t unit[] = {kLocalUnitMark, block.byAdapterNumber, 0, 0, 0, 0};
    WriteBigEndian(std::span(unit).last(sizeof host), host);
    return FillBlock(block, unit);
}

NcbCode Start(tagNCB& block)
{
    if (block.byAdapterNumber >= kAdapterCount)
        return NcbCode::BadAdapter;
    if (!g_station) {
        const std::optional<Stations> stations = ReadStations();
        if (!stations)
            return NcbCode::AdapterMalfunction;
        g_station = new CNetBiosStation(*stations, AdvanceStation);
    }
    if (block.byCommand != NcbCommand::AdapterStatus)
        return g_station->Start(block);
    return GetAdapterStatus(block, g_station->GetAddress());
}

} // namespace

bool IsNetBiosLoaded()
{
    return g_station || ReadStations();
}

NcbCode NetBiosCall(tagNCB& block)
{
    const NcbCode code = block.byCompletionCode = Start(block);
    const NcbCode immediate = block.byReturnCode = code == NcbCode::Pending ? NcbCode::Success : code;
    if (code == NcbCode::Success)
        CompleteBlock(block, code);
    if (g_station)
        AdvanceStation();
    return immediate;
}
