/*
 * Works out the session bus address and can put it in the environment, where other code in the
 * process finds it.
 */
#include "platform/automation/session_bus.h"

#include "platform/core/text.h"

#include <cstdlib>
#include <dbus/dbus.h>
#include <memory>

namespace {

constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";

} // namespace

std::string GetSessionBusAddress()
{
    if (const char* given = std::getenv(kAddressVariable))
        return given;
    const char* directory = std::getenv("XDG_RUNTIME_DIR");
    if (!directory)
        return {};
    // Escaping keeps characters such as commas in the directory from being read as address syntax.
    const std::unique_ptr<char, void (*)(void*)> escaped(dbus_address_escape_value(directory), dbus_free);
    return Format("unix:path=%s/bus", escaped.get());
}

void SettleSessionBusAddress()
{
    if (const std::string address = GetSessionBusAddress(); !address.empty())
        setenv(kAddressVariable, address.c_str(), false);
}
