#include "platform/core/text.h"
#include "platform/window/message_loop.h"
#include "tests/server/control/control_channel.h"
#include "tests/server/control/control_line.h"
#include "tests/server/server.h"
#include "tests/server/store/vosks.h"
#include "tests/server/transports/transport.h"

#include <cstdio>
#include <random>

namespace {

constexpr int kCannotListen = 1;
constexpr int kBadUsage = 2;

constexpr char kUsage[] = R"(usage: vantrell-test-server [OPTION]...
  --transport NAME   how clients call: tcp (the default), spx, netbios or modem
  --address ADDRESS  where they call: for tcp a loopback address (127.0.0.1), for modem a port such as COM2,
                     for spx and netbios the server's name
  --generate SxDxR   S sections of D discussions of R replies, instead of the sample; D may be a list such as
                     0,1000, whose counts go to the sections in turn, the last to all the rest
  --password TEXT    every user's password (secret)
  --server-id N      what clients name their read marks and cached files by (a new number)
  --control          take commands on standard input, and end when that does
)";

struct Options {
    std::string transport = "tcp";
    std::string address = "127.0.0.1";
    std::string password = "secret";
    std::optional<VoskSize> size;
    /// Nothing outlasts the process, so what a client kept from the last one must not apply to this.
    uint32_t serverId = std::random_device()() >> 1;
    bool control = false;
};

std::optional<VoskSize> ParseSize(std::string_view text)
{
    const std::vector<std::string> parts = Split(text, 'x');
    if (parts.size() != 3 || ParseInt(parts[0]) < 1)
        return std::nullopt;
    VoskSize size{ParseInt(parts[0]), {}, ParseInt(parts[2])};
    for (const std::string& count : Split(parts[1], ','))
        size.discussions.push_back(ParseInt(count));
    if (size.discussions.empty())
        return std::nullopt;
    return size;
}

bool SetOption(Options& options, std::string_view name, std::string_view value)
{
    if (name == "--transport")
        options.transport = value;
    else if (name == "--address")
        options.address = value;
    else if (name == "--password")
        options.password = value;
    else if (name == "--server-id")
        options.serverId = static_cast<uint32_t>(ParseInt(value));
    else if (name == "--generate")
        return (options.size = ParseSize(value)).has_value();
    else
        return false;
    return true;
}

std::optional<Options> ParseOptions(std::span<char*> arguments)
{
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view name = arguments[i];
        if (name == "--control")
            options.control = true;
        else if (++i == arguments.size() || !SetOption(options, name, arguments[i]))
            return std::nullopt;
    }
    return options;
}

int Run(const Options& options, const TransportEntry& transport)
{
    CServer server(options.serverId, options.control);
    if (options.size)
        GenerateVosk(server.GetStore(), options.password, *options.size);
    else
        BuildSampleVosk(server.GetStore(), options.password);

    const std::unique_ptr<CListener> listener = transport.listen(server, options.address);
    if (!listener) {
        std::fprintf(stderr, "vantrell-test-server: cannot listen at %s\n", options.address.c_str());
        return kCannotListen;
    }
    std::puts(
        ControlLine{"listening", {{"address", options.address}, {"server-id", options.serverId}}}.Format().c_str());
    std::fflush(stdout);

    std::optional<CControlChannel> control;
    if (options.control)
        control.emplace(server);
    while (PumpMessage() && (!control || control->Serve()))
        server.ServePeers();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = ParseOptions(std::span(argv, static_cast<size_t>(argc)).subspan(1));
    const TransportEntry* transport = options ? CTransportTable::Find(options->transport) : nullptr;
    if (!transport) {
        std::fputs(kUsage, stderr);
        return kBadUsage;
    }
    return Run(*options, *transport);
}
