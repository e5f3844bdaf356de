#include "platform/network/ipx.h"

#include "platform/core/clock.h"
#include "platform/network/internal/spx_connection.h"
#include "platform/window/event_sources.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <utility>

#include <sys/timerfd.h>
#include <unistd.h>

namespace {

constexpr int kMajorVersion = 1;
constexpr int kMinorVersion = 0;
constexpr int kMaxConnections = 512;
constexpr uint16_t kFirstDynamicSocket = 0x4000;
constexpr uint16_t kDynamicSockets = 0x4000;
constexpr int64_t kTickMs = 55;
constexpr std::chrono::seconds kLinger{1};
constexpr int kLingerStepMs = 5;
/// The longest sleep between two looks at the connections, in case a change went by without a wake-up.
constexpr int64_t kLongestSleepMs = 100;

/// Starts anywhere, so that a station started anew is not taken for its predecessor.
uint16_t g_lastConnection = static_cast<uint16_t>(std::random_device()());
uint16_t g_lastDynamicSocket = 0;

/// The blocks that wait on an open socket.
struct IpxSocket {
    struct Listen {
        ECB* block;
        bool watchdog;
    };

    std::deque<ECB*> datagramReceives;
    std::deque<ECB*> sequencedReceives;
    std::deque<Listen> listens;
};

template <class T>
T TakeFirst(std::deque<T>& queue)
{
    const T first = queue.front();
    queue.pop_front();
    return first;
}

/// What exists from SPXInitialize to IPXSPXDeinit.
struct Driver {
    Driver(Stations stations, size_t maxPacketSize);
    ~Driver();

    void Receive();
    void ReceiveSpx(IpxSocket& socket, IpxPacket packet);
    void AcceptCall(IpxSocket& socket, const SPXHeader& call);
    void Tick();
    /// Makes the next turn of the pump look at the connections.
    void Wake() const { ArmTimer(0); }
    void ArmTimer(int64_t milliseconds) const;
    void ScheduleNextTick();
    void Linger(uint16_t socket);
    IpxSocket* TakeBlock(ECB& block);
    CSpxConnection* TakeBlock(ECB& block, uint16_t connection);
    CSpxConnection& AddConnection(ECB& block, const IPXAddress& partner, bool watchdog);

    CIpxLink link;
    size_t maxPacketSize;
    std::map<uint16_t, IpxSocket> sockets;
    std::map<uint16_t, CSpxConnection> connections;
    std::multimap<int64_t, ECB*> scheduled;
    std::optional<CDescriptorWatch> watch;

    /// An idle connection needs a look only every few seconds, so the driver sleeps until its next deadline rather
    /// than keeping every pump awake. A test clock moves by itself, so under one it looks at every turn.
    int timer = -1;
    std::optional<CDescriptorWatch> timerWatch;
    std::optional<CPollHook> hook;
};

Driver::Driver(Stations stations, size_t maxPacketSize) : link(std::move(stations)), maxPacketSize(maxPacketSize)
{
    timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer < 0) {
        hook.emplace([this] { Tick(); });
        return;
    }
    timerWatch.emplace(timer, CDescriptorWatch::Readable, [this](unsigned) {
        uint64_t expirations = 0;
        [[maybe_unused]] const ssize_t got = read(timer, &expirations, sizeof expirations);
        Tick();
    });
    Wake();
}

Driver::~Driver()
{
    timerWatch.reset();
    if (timer >= 0)
        close(timer);
}

void Driver::ArmTimer(int64_t milliseconds) const
{
    if (timer < 0)
        return;
    itimerspec when{};
    // A zero time would disarm it.
    when.it_value.tv_sec = static_cast<time_t>(milliseconds / 1000);
    when.it_value.tv_nsec = milliseconds > 0 ? static_cast<long>(milliseconds % 1000) * 1'000'000 : 1;
    timerfd_settime(timer, 0, &when, nullptr);
}

void Driver::ScheduleNextTick()
{
    if (timer < 0)
        return;
    if (IsTestClockActive()) {
        if (!hook)
            hook.emplace([this] { Tick(); });
        return;
    }
    hook.reset();

    int64_t next = GetTickCount() + kLongestSleepMs;
    if (!scheduled.empty())
        next = std::min(next, scheduled.begin()->first);
    for (const auto& [number, connection] : connections)
        if (const std::optional<int64_t> due = connection.GetDue())
            next = std::min(next, *due);
    ArmTimer(std::max<int64_t>(next - GetTickCount(), 0));
}

/// No static object, as a program may still deregister while its own are destroyed.
Driver* g_driver = nullptr;

void Driver::Receive()
{
    for (IpxPacket& packet : link.Receive()) {
        const auto found = sockets.find(packet.header.destination.socket);
        if (found == sockets.end())
            continue;
        IpxSocket& socket = found->second;
        if (packet.header.packetType == IpxPacketType::Spx)
            ReceiveSpx(socket, std::move(packet));
        else if (!socket.datagramReceives.empty())
            FillBlock(*TakeFirst(socket.datagramReceives), std::move(packet), IpxCode::Success);
    }
}

void Driver::ReceiveSpx(IpxSocket& socket, IpxPacket packet)
{
    const SPXHeader& header = packet.header;
    if (packet.data.size() > maxPacketSize || header.destination.node == kIpxBroadcastNode)
        return;

    // A call comes again when its answer was lost.
    const auto isFromPartner = [&](const auto& entry) { return entry.second.IsFromPartner(header); };
    const bool isCall = header.destConnectionID == kUnknownSpxConnection;
    const auto found =
        isCall ? std::ranges::find_if(connections, isFromPartner) : connections.find(header.destConnectionID);
    if (found != connections.end() && isFromPartner(*found))
        found->second.OnPacket(std::move(packet));
    else if (isCall && (header.connectionControl & kSpxSystemPacket))
        AcceptCall(socket, header);
    else if (header.dataStreamType == SpxStreamType::Terminate)
        CSpxConnection::AcknowledgeTermination(link, header);
}

void Driver::AcceptCall(IpxSocket& socket, const SPXHeader& call)
{
    if (socket.listens.empty() || connections.size() >= kMaxConnections)
        return;
    const auto [block, watchdog] = TakeFirst(socket.listens);
    block->header = call;
    block->caller = call.source;
    AddConnection(*block, call.source, watchdog).Answer(call);
    CompleteBlock(block, IpxCode::Success);
}

void Driver::Tick()
{
    for (auto& [number, connection] : connections) {
        connection.OnTick();
        std::deque<ECB*>& receives = sockets.at(connection.GetSocket()).sequencedReceives;
        while (connection.HasArrival() && !receives.empty())
            connection.DeliverArrival(*TakeFirst(receives));
    }
    std::erase_if(connections, [](const auto& entry) { return entry.second.IsFinished(); });

    while (!scheduled.empty() && scheduled.begin()->first <= GetTickCount())
        CompleteBlock(scheduled.extract(scheduled.begin()).mapped(), IpxCode::Success);
    ScheduleNextTick();
}

/// A program ends right after its last hang-up, and nothing would send a lost packet again.
void Driver::Linger(uint16_t socket)
{
    const auto isTerminating = [&](const auto& entry) {
        return entry.second.GetSocket() == socket && entry.second.IsTerminating();
    };
    const auto end = std::chrono::steady_clock::now() + kLinger;
    while (std::ranges::any_of(connections, isTerminating) && std::chrono::steady_clock::now() < end) {
        link.WaitForPackets(kLingerStepMs);
        Receive();
        Tick();
    }
}

/// Marks the block as in use and gives its socket, or completes it for lack of one.
IpxSocket* Driver::TakeBlock(ECB& block)
{
    block.inUse = true;
    const auto found = sockets.find(block.socketNumber);
    if (found != sockets.end())
        return &found->second;
    CompleteBlock(&block, IpxCode::BadSocket);
    return nullptr;
}

/// The same for a block that needs an open connection.
CSpxConnection* Driver::TakeBlock(ECB& block, uint16_t connection)
{
    block.inUse = true;
    block.connection = block.header.sourceConnectionID = connection;
    const auto found = connections.find(connection);
    if (found != connections.end() && found->second.IsOpen())
        return &found->second;

    if (found != connections.end() && !found->second.IsTerminating())
        CompleteBlock(&block, IpxCode::Terminated);
    else
        CompleteBlock(&block, IpxCode::InvalidConnection);
    return nullptr;
}

CSpxConnection& Driver::AddConnection(ECB& block, const IPXAddress& partner, bool watchdog)
{
    uint16_t& number = g_lastConnection;
    do
        ++number;
    while (number == 0 || number == kUnknownSpxConnection || connections.contains(number));
    block.connection = number;
    return connections.try_emplace(number, link, number, block.socketNumber, partner, watchdog).first->second;
}

} // namespace

ECB::~ECB()
{
    IPXCancelEvent(*this);
}

SpxInitResult SPXInitialize(size_t maxPacketSize, SpxDriverInfo& info)
{
    info = {};
    const bool started = g_driver != nullptr;
    if (!started) {
        std::optional<Stations> stations = ReadStations();
        if (!stations)
            return SpxInitResult::NotInstalled;
        auto driver = std::make_unique<Driver>(std::move(*stations), maxPacketSize);
        if (const SpxInitResult result = driver->link.Open(); result != SpxInitResult::Installed)
            return result;
        driver->watch.emplace(driver->link.GetDescriptor(), CDescriptorWatch::Readable, [](unsigned) {
            g_driver->Receive();
            g_driver->Tick();
        });
        g_driver = driver.release();
    }
    const int available = kMaxConnections - static_cast<int>(g_driver->connections.size());
    info = {kMajorVersion, kMinorVersion, kMaxConnections, available};
    return started ? SpxInitResult::AlreadyInitialized : SpxInitResult::Installed;
}

IpxCode IPXSPXDeinit()
{
    while (!g_driver->sockets.empty())
        IPXCloseSocket(g_driver->sockets.begin()->first);
    for (const auto& [due, block] : g_driver->scheduled)
        CancelBlock(block);
    delete std::exchange(g_driver, nullptr);
    return IpxCode::Success;
}

IpxCode IPXOpenSocket(uint16_t& socket)
{
    if (socket != 0)
        return g_driver->sockets.try_emplace(socket).second ? IpxCode::Success : IpxCode::BadSocket;
    for (int i = 0; i < kDynamicSockets; ++i) {
        const auto number = static_cast<uint16_t>(kFirstDynamicSocket + ++g_lastDynamicSocket % kDynamicSockets);
        if (g_driver->sockets.try_emplace(number).second) {
            socket = number;
            return IpxCode::Success;
        }
    }
    return IpxCode::Undeliverable;
}

void IPXCloseSocket(uint16_t socket)
{
    g_driver->Linger(socket);
    std::erase_if(g_driver->connections, [&](const auto& entry) { return entry.second.GetSocket() == socket; });
    const auto closed = g_driver->sockets.extract(socket);
    if (!closed)
        return;
    std::ranges::for_each(closed.mapped().datagramReceives, CancelBlock);
    std::ranges::for_each(closed.mapped().sequencedReceives, CancelBlock);
    std::ranges::for_each(closed.mapped().listens, CancelBlock, &IpxSocket::Listen::block);
}

IPXAddress IPXGetInternetworkAddress()
{
    return g_driver->link.GetAddress(0);
}

IpxNode IPXGetLocalTarget(const IPXAddress& destination)
{
    // IP does the routing, so every station is next door.
    return destination.node;
}

uint16_t IPXGetIntervalMarker()
{
    return static_cast<uint16_t>(GetTickCount() / kTickMs);
}

void IPXRelinquishControl()
{
    ServeEventSources();
}

void IPXSendPacket(ECB& block)
{
    if (!g_driver->TakeBlock(block))
        return;
    block.header.source = g_driver->link.GetAddress(block.socketNumber);
    const bool sent = g_driver->link.Send({block.header, block.data}, block.immediateAddress);
    CompleteBlock(&block, sent ? IpxCode::Success : IpxCode::Undeliverable);
}

void IPXListenForPacket(ECB& block)
{
    if (IpxSocket* socket = g_driver->TakeBlock(block))
        socket->datagramReceives.push_back(&block);
}

void IPXScheduleIPXEvent(uint16_t ticks, ECB& block)
{
    block.inUse = true;
    g_driver->scheduled.emplace(GetTickCount() + ticks * kTickMs, &block);
    g_driver->Wake();
}

void IPXCancelEvent(ECB& block)
{
    if (!block.inUse)
        return;
    CancelBlock(&block);
    std::erase_if(g_driver->scheduled, [&](const auto& entry) { return entry.second == &block; });
    if (const auto found = g_driver->connections.find(block.connection); found != g_driver->connections.end())
        found->second.Forget(block);
    if (const auto found = g_driver->sockets.find(block.socketNumber); found != g_driver->sockets.end()) {
        IpxSocket& socket = found->second;
        std::erase(socket.datagramReceives, &block);
        std::erase(socket.sequencedReceives, &block);
        std::erase_if(socket.listens, [&](const IpxSocket::Listen& listen) { return listen.block == &block; });
    }
}

IpxCode SPXEstablishConnection(bool watchdog, uint16_t& connection, ECB& block)
{
    if (g_driver->connections.size() >= kMaxConnections)
        return IpxCode::ConnectionTableFull;
    if (!g_driver->TakeBlock(block))
        return IpxCode::BadSocket;
    g_driver->AddConnection(block, block.header.destination, watchdog).Call(block);
    connection = block.connection;
    g_driver->Wake();
    return IpxCode::Success;
}

void SPXListenForConnection(bool watchdog, ECB& block)
{
    if (IpxSocket* socket = g_driver->TakeBlock(block))
        socket->listens.push_back({&block, watchdog});
}

void SPXListenForSequencedPacket(ECB& block)
{
    if (IpxSocket* socket = g_driver->TakeBlock(block))
        socket->sequencedReceives.push_back(&block);
    g_driver->Wake();
}

void SPXSendSequencedPacket(uint16_t connection, ECB& block)
{
    if (CSpxConnection* open = g_driver->TakeBlock(block, connection))
        open->Send(block);
    g_driver->Wake();
}

void SPXTerminateConnection(uint16_t connection, ECB& block)
{
    if (CSpxConnection* open = g_driver->TakeBlock(block, connection))
        open->Terminate(block);
    g_driver->Wake();
}

void SPXAbortConnection(uint16_t connection)
{
    if (const auto found = g_driver->connections.find(connection); found != g_driver->connections.end())
        found->second.Abort();
    g_driver->Wake();
}
