#pragma once

#include "platform/network/ipx.h"

#include <optional>

/// The SPX fields of the header count only in a packet of that type.
struct IpxPacket {
    static std::optional<IpxPacket> Decode(std::span<const uint8_t> bytes);
    std::vector<uint8_t> Encode() const;

    SPXHeader header;
    std::vector<uint8_t> data;
};

/// Hands the block back and runs its service routine. Does nothing without a block.
void CompleteBlock(ECB* block, IpxCode code);

/// Hands the block back without a word.
void CancelBlock(ECB* block);

/// Completes a receive with as much of the packet as fits.
void FillBlock(ECB& block, IpxPacket packet, IpxCode code);
