#pragma once

// The packets of the Service Advertising Protocol, as far as they concern our kind of server.

#include "platform/network/ipx_address.h"

#include <string>
#include <vector>

constexpr size_t kMaxServerNameLength = 48;
constexpr size_t kMostSapEntries = 7;

/// The hop count of a server that is going down.
constexpr uint16_t kHopsGoingDown = 16;

enum class SapType : uint16_t { GeneralQuery = 1, GeneralResponse = 2, NearestQuery = 3, NearestResponse = 4 };

struct SERVERID {
    std::string name;
    IPXAddress address;
    uint16_t hops = 1;
};

struct SapPacket {
    SapType type{};

    /// Whether it is a query, and one for our kind of server.
    bool asksForUs = false;

    /// The whole entries up to the first of another kind of server.
    std::vector<SERVERID> entries;
};

SapPacket ParseSapPacket(std::span<const uint8_t> data);

std::vector<uint8_t> MakeSapQuery(SapType type);

/// An advertisement, which has just one entry.
std::vector<uint8_t> MakeSapSingle(const SERVERID& server);

/// An answer, which has room for the most entries however few it holds.
std::vector<uint8_t> MakeSapMultiple(SapType type, std::span<const SERVERID> servers);
