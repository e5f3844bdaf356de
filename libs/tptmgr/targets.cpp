/*
 * Keeps an ordered list of target names for each registration and builds the broadcast that asks
 * stations to answer. The lists hold the callers' pointers but compare them by text, so equal
 * names at different addresses count as one. TptEnumStations empties the list before it sends, so
 * that names added afterwards start a new one.
 */
#include "libs/tptmgr/targets.h"

#include "libs/tptmgr/internal.h"
#include "libs/tptmgr/registrants.h"
#include "libs/tptmgr/tpt_log.h"
#include "libs/tptmgr/tptmgr.h"
#include "platform/core/byte_order.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tagNetTgts = std::vector<const char*>;

// Fits the largest request exactly: 48 for the signature, 2 for the request, 48 for address and
// name, and for each of these two a 2-byte count and a NUL.
constexpr size_t kEnumStationPacketSize = 104;
constexpr uint16_t kEnumStationsRequest = 3;
constexpr size_t kMaxAddressAndName = 48;

tagNetTgts netTgts[kMaxRegistrants];

tagNetTgts::iterator Find(tagNetTgts& targets, std::string_view name)
{
    return std::find(targets.begin(), targets.end(), name);
}

void AppendTerminated(std::string& packet, std::string_view bytes)
{
    // The count includes the NUL, so "abc" is written as 4, the three letters and a zero byte.
    AppendLittleEndian(packet, static_cast<uint16_t>(bytes.size() + 1));
    packet += bytes;
    packet += '\0';
}

} // namespace

int TptAddTgtToList(int rgstIdx, const char* name)
{
    if (!IsValidIndex(rgstIdx) || !*name)
        return 0;
    tagNetTgts& targets = netTgts[rgstIdx];
    // A duplicate is traced and not added, but still returns 1 because the name is listed.
    if (Find(targets, name) == targets.end())
        targets.push_back(name);
    else
        TptLog(GetLogTrace(rgstIdx), TptLogKind::Log, "TptAddTgtToList,already in list %s", name);
    return 1;
}

int TptDelTgtFromList(int rgstIdx, const char* name)
{
    if (IsValidIndex(rgstIdx))
        std::erase(netTgts[rgstIdx], std::string_view(name));
    return 0;
}

void TptClearTgtList(int rgstIdx)
{
    if (IsValidIndex(rgstIdx))
        netTgts[rgstIdx].clear();
}

const char* TptGetTgtListHead(int rgstIdx)
{
    return TptNumTgts(rgstIdx) ? netTgts[rgstIdx].front() : nullptr;
}

const char* TptGetTgtListTail(int rgstIdx)
{
    return TptNumTgts(rgstIdx) ? netTgts[rgstIdx].back() : nullptr;
}

const char* TptGetTgtListNext(int rgstIdx, const char* name)
{
    if (!IsValidIndex(rgstIdx))
        return nullptr;
    tagNetTgts& targets = netTgts[rgstIdx];
    const auto found = Find(targets, name);
    // The distance to the end is 0 for an unknown name and 1 for the last, and both give null. A
    // walk must therefore fetch the next name before it deletes the current one.
    return targets.end() - found > 1 ? found[1] : nullptr;
}

int TptNumTgts(int rgstIdx)
{
    return IsValidIndex(rgstIdx) ? static_cast<int>(netTgts[rgstIdx].size()) : 0;
}

int TptEnumStations(int rgstIdx, ENUMSTATIONPROC /*procedure*/)
{
    TptClearTgtList(rgstIdx);
    return _TptEnumStations(rgstIdx);
}

int _TptEnumStations(int rgstIdx)
{
    const std::string_view address(reinterpret_cast<const char*>(TptGetSrcAddr(rgstIdx)), TptGetSrcAddrLength(rgstIdx));
    const char* name = TptGetSrcName(rgstIdx);
    if (address.size() + std::string_view(name ? name : "").size() > kMaxAddressAndName)
        return 0;

    // Cutting to 47 characters before filling up to 48 leaves room for a NUL after the longest
    // signature.
    std::string packet(GetSignature().substr(0, kSignatureSize - 1));
    packet.resize(kSignatureSize);
    AppendLittleEndian(packet, static_cast<uint16_t>(kEnumStationsRequest));
    // An empty address is still written, as a count of 1 and a NUL, while a missing name is left
    // out and its place filled with zeros.
    AppendTerminated(packet, address);
    if (name)
        AppendTerminated(packet, name);
    packet.resize(kEnumStationPacketSize);
    return TptSendDatagram(rgstIdx, kBroadcastTarget, packet.data(), kEnumStationPacketSize);
}
