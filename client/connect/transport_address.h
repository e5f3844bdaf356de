#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Where a server is, for each transport, and the text forms that the profile and a server's own records share.

/// Of a NetBIOS or AppleTalk server, and of a zone.
inline constexpr size_t kMaxStationName = 32;

struct SpxAddress {
    /// "network:node" if numeric, else a server's name.
    static SpxAddress Parse(std::string_view text, bool numeric);
    std::string Format() const;
    bool operator==(const SpxAddress&) const = default;

    bool numeric = true;
    std::string serverName;
    std::string network;
    std::string node;
};

struct NetBiosAddress {
    /// "server,adapter". The adapter is not checked.
    static NetBiosAddress Parse(std::string_view text);
    std::string Format() const;
    bool operator==(const NetBiosAddress&) const = default;

    std::string serverName;
    int adapter = 0;
};

struct TcpAddress {
    bool operator==(const TcpAddress&) const = default;

    /// Whether `host` is a dotted address rather than a name.
    bool numeric = false;
    std::string host;
};

struct ModemAddress {
    /// "port,speed,phone,<modem". A port that is not one digit is 0; nothing else is checked.
    static ModemAddress Parse(std::string_view text);
    std::string Format() const;
    bool operator==(const ModemAddress&) const = default;

    int port = 0;
    std::string speed;
    std::string phoneNumber;
    std::string modemName;
};

struct AppleTalkAddress {
    /// The server, one of the separators, and the zone.
    static AppleTalkAddress Parse(std::string_view text, std::string_view separators);
    std::string Format(char separator) const;
    bool operator==(const AppleTalkAddress&) const = default;

    std::string serverName;
    std::string zone;
};

/// The part of a server's record of another server that the address pages edit.
struct ServerAddress {
    std::string address;
    /// For IPX/SPX and TCP/IP, nonzero when the address is numeric. The other pages leave it alone.
    uint16_t flag = 0;
    /// Set by a page that has changed the address.
    bool modified = false;
};

/// Gives `text` up to the first separator, or all of it, and leaves what follows that.
std::string_view TakeField(std::string_view& text, std::string_view separators);
