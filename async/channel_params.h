#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Which line a modem link uses, and whom it calls.
struct CAsyncChannelParams {
    CAsyncChannelParams() = default;
    /// A port or speed out of range is traced and replaced by the default; the texts are cut to their limits.
    CAsyncChannelParams(uint8_t portNumber, uint32_t lineSpeed, std::string_view modem, std::string_view phone);

    uint8_t port = 1; ///< COM1
    uint32_t speed = 9600;
    std::string modemName;
    std::string phoneNumber;
};
