/*
 * Converts the transports' addresses between their text form and their fields. The parsers cut
 * fields off the front of a view with TakeField, and each Format puts the separators back.
 */
#include "client/connect/transport_address.h"

#include "platform/core/text.h"

#include <algorithm>

// Any one of the separators ends the field and is dropped: "a,b" returns "a" and leaves "b".
// Without a separator the whole text is returned and nothing is left.
std::string_view TakeField(std::string_view& text, std::string_view separators)
{
    const std::string_view field = text.substr(0, text.find_first_of(separators));
    text.remove_prefix(std::min(field.size() + 1, text.size()));
    return field;
}

SpxAddress SpxAddress::Parse(std::string_view text, bool numeric)
{
    SpxAddress address;
    address.numeric = numeric;
    if (numeric) {
        address.network = TakeField(text, ":");
        address.node = text;
    } else {
        address.serverName = text;
    }
    return address;
}

std::string SpxAddress::Format() const
{
    return numeric ? network + ':' + node : serverName;
}

NetBiosAddress NetBiosAddress::Parse(std::string_view text)
{
    NetBiosAddress address;
    // Noted before TakeField removes the comma: "srv" keeps the default adapter, "srv," gives -1
    // and "srv,2" gives 2.
    const bool hasAdapter = text.find(',') != std::string_view::npos;
    address.serverName = TakeField(text, ",").substr(0, kMaxStationName);
    if (hasAdapter)
        address.adapter = text.empty() ? -1 : text.front() - '0';
    return address;
}

std::string NetBiosAddress::Format() const
{
    return ::Format("%s,%d", serverName, adapter);
}

ModemAddress ModemAddress::Parse(std::string_view text)
{
    ModemAddress address;
    const std::string_view port = TakeField(text, ",");
    // A port that is not exactly one character long becomes 0.
    address.port = port.size() == 1 ? ParseInt(port) : 0;
    address.speed = TakeField(text, ",");

    // The number may hold commas of its own, which are pauses.
    address.phoneNumber = TakeField(text, "<");
    // Removes just the comma that Format writes before "<". From "1,9600,555,,<X" the number is
    // "555,", so a pause at its end survives.
    if (address.phoneNumber.ends_with(','))
        address.phoneNumber.pop_back();
    address.modemName = text;
    return address;
}

std::string ModemAddress::Format() const
{
    return ::Format("%d,%s,%s,<%s", port, speed, phoneNumber, modemName);
}

AppleTalkAddress AppleTalkAddress::Parse(std::string_view text, std::string_view separators)
{
    AppleTalkAddress address;
    // Server name and zone are each cut to the limit separately, after the split.
    address.serverName = TakeField(text, separators).substr(0, kMaxStationName);
    address.zone = text.substr(0, kMaxStationName);
    return address;
}

std::string AppleTalkAddress::Format(char separator) const
{
    return serverName + separator + zone;
}
