#pragma once

#include "platform/system/profile.h"

/// Sets the station that a driver becomes when it starts next, in this process or in a child. Server queries wait up to
/// `querySeconds`; a server's own start waits that long in full.
inline void SetStation(const std::string& address, const std::string& others = {}, int querySeconds = 0)
{
    CProfile().WriteString("Stations", "Address", address);
    CProfile().WriteString("Stations", "Others", others);
    CProfile("TPT.INI").WriteInt("CLIENT", "QUERYTIMEOUT", querySeconds);
}
