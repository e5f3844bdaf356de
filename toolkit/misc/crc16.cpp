#include "toolkit/misc/crc16.h"

namespace {

constexpr uint16_t kCrcPolynomial = 0x1021;
constexpr uint16_t kCrcTopBit = 0x8000;

} // namespace

uint16_t Crc16(std::span<const uint8_t> bytes)
{
    uint16_t crc = 0;
    for (const uint8_t byte : bytes) {
        crc ^= byte << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & kCrcTopBit) ? (crc << 1) ^ kCrcPolynomial : crc << 1);
    }
    return crc;
}
