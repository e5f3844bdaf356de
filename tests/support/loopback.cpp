#include "tests/support/loopback.h"

#include "platform/core/text.h"

#include <cerrno>
#include <random>
#include <system_error>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

/// An abstract socket name has the same scope as the address, and is given back however the process ends.
bool Reserve(const std::string& address)
{
    sockaddr_un name{.sun_family = AF_UNIX};
    ("vantrell-test-" + address).copy(name.sun_path + 1, sizeof name.sun_path - 1);
    const int lock = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (bind(lock, reinterpret_cast<const sockaddr*>(&name), sizeof name) == 0)
        return true;
    if (errno != EADDRINUSE)
        throw std::system_error(errno, std::generic_category(), "reserving " + address);
    close(lock);
    return false;
}

} // namespace

std::string UniqueLoopbackAddress()
{
    std::random_device random;
    std::uniform_int_distribution part(1, 254);
    for (;;) {
        const std::string address = Format("127.%d.%d.%d", part(random), part(random), part(random));
        if (Reserve(address))
            return address;
    }
}
