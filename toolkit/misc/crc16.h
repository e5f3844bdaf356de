#pragma once

#include <cstdint>
#include <span>

/// CRC-16/XMODEM.
uint16_t Crc16(std::span<const uint8_t> bytes);
