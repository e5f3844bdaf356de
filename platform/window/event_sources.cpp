#include "platform/window/event_sources.h"

#include "platform/window/internal/queue.h"
#include "platform/window/internal/window_state.h"

#include <map>
#include <poll.h>
#include <time.h>

namespace {

// Callbacks are shared, so that one outlives a watch or hook that it destroys.
struct Watch {
    WatchedDescriptor watched;
    std::shared_ptr<std::function<void(unsigned)>> callback;
};

/// What one poll asks for. Kept between polls, as a stream of packets polls thousands of times a second.
struct PollSet {
    std::vector<pollfd> descriptors;
    std::vector<int> ids;
};

/// While descriptors have been ready this lately, more of a stream is likely to follow.
constexpr int64_t kTrafficPauseMicroseconds = 1000;
/// The next packet of a stream is usually this close: looking for it meanwhile is quicker than being woken by it.
constexpr int64_t kTrafficLookMicroseconds = 100;
/// A look this recent is as good as a new one: dispatching a packet takes longer.
constexpr int64_t kFreshLookMicroseconds = 20;

int64_t ReadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000 + now.tv_nsec / 1000;
}

struct EventSources {
    int lastId = 0;
    int64_t lastReady = 0;
    int64_t lastLook = 0;
    int depth = 0;
    PollSet outermost;
    std::map<int, Watch> watches;
    std::map<int, std::shared_ptr<std::function<void()>>> hooks;
};

EventSources& Sources()
{
    return GetLasting<EventSources>();
}

short ToPollEvents(unsigned events)
{
    // The peer's end of a stream counts as a hang-up, so that a reader can tell it from data without a look ahead.
    return static_cast<short>((events & CDescriptorWatch::Readable ? POLLIN | POLLRDHUP : 0) |
                              (events & CDescriptorWatch::Writable ? POLLOUT : 0));
}

unsigned FromPollEvents(short events)
{
    return (events & POLLIN ? CDescriptorWatch::Readable : 0u) | (events & POLLOUT ? CDescriptorWatch::Writable : 0u) |
           (events & (POLLERR | POLLHUP | POLLRDHUP | POLLNVAL) ? CDescriptorWatch::Failed : 0u);
}

bool ServeWatches(int milliseconds, PollSet& set)
{
    auto& watches = Sources().watches;
    auto& [descriptors, ids] = set;
    descriptors.clear();
    ids.clear();
    for (const auto& [id, watch] : watches) {
        if (watch.watched.events == 0)
            continue;
        descriptors.push_back({watch.watched.descriptor, ToPollEvents(watch.watched.events), 0});
        ids.push_back(id);
    }
    if ((ids.empty() && milliseconds == 0) || poll(descriptors.data(), descriptors.size(), milliseconds) <= 0)
        return false;

    for (size_t i = 0; i < ids.size(); ++i) {
        const auto watch = watches.find(ids[i]);
        if (watch == watches.end() || watch->second.watched.events == 0)
            continue;
        const unsigned wanted = watch->second.watched.events | CDescriptorWatch::Failed;
        if (const unsigned ready = FromPollEvents(descriptors[i].revents) & wanted) {
            const auto callback = watch->second.callback;
            (*callback)(ready);
        }
    }
    return true;
}

void RunHooks()
{
    auto& hooks = Sources().hooks;
    const int lastId = Sources().lastId;
    for (auto hook = hooks.begin(); hook != hooks.end() && hook->first <= lastId;) {
        const auto [id, callback] = *hook;
        (*callback)();
        hook = hooks.upper_bound(id);
    }
}

} // namespace

CDescriptorWatch::CDescriptorWatch(int descriptor, unsigned events, std::function<void(unsigned)> callback)
    : m_id(++Sources().lastId)
{
    Sources().watches[m_id] = {{descriptor, events},
                               std::make_shared<std::function<void(unsigned)>>(std::move(callback))};
}

CDescriptorWatch::~CDescriptorWatch()
{
    Sources().watches.extract(m_id);
}

void CDescriptorWatch::SetEvents(unsigned events)
{
    Sources().watches.at(m_id).watched.events = events;
}

CPollHook::CPollHook(std::function<void()> callback) : m_id(++Sources().lastId)
{
    Sources().hooks[m_id] = std::make_shared<std::function<void()>>(std::move(callback));
}

CPollHook::~CPollHook()
{
    Sources().hooks.extract(m_id);
}

std::vector<WatchedDescriptor> GetWatchedDescriptors()
{
    std::vector<WatchedDescriptor> descriptors;
    for (const auto& [id, watch] : Sources().watches)
        descriptors.push_back(watch.watched);
    return descriptors;
}

bool HasPollHooks()
{
    return !Sources().hooks.empty();
}

namespace {

/// Before it waits, looks again and again for up to `lookMicroseconds`.
bool ServeSources(int milliseconds, int64_t lookMicroseconds)
{
    // A callback that serves the sources again must not overwrite the set that is being walked.
    EventSources& sources = Sources();
    PollSet nested;
    PollSet& set = sources.depth == 0 ? sources.outermost : nested;
    ++sources.depth;
    const int64_t lookUntil = milliseconds > 0 && lookMicroseconds > 0 ? ReadMicroseconds() + lookMicroseconds : 0;
    bool ready = false;
    while (!ready && lookUntil != 0 && ReadMicroseconds() < lookUntil)
        ready = ServeWatches(0, set);
    if (!ready)
        ready = ServeWatches(milliseconds, set);
    --sources.depth;
    sources.lastLook = ReadMicroseconds();
    if (ready)
        sources.lastReady = sources.lastLook;
    RunHooks();
    return ready;
}

} // namespace

bool ServeSources(int milliseconds)
{
    return ServeSources(milliseconds, 0);
}

bool AwaitTraffic(int milliseconds)
{
    return ServeSources(milliseconds, kTrafficLookMicroseconds);
}

bool ServeSourcesUnlessFresh()
{
    return ReadMicroseconds() - Sources().lastLook >= kFreshLookMicroseconds && ServeSources(0);
}

bool IsTrafficFlowing()
{
    return Sources().lastReady != 0 && ReadMicroseconds() - Sources().lastReady < kTrafficPauseMicroseconds;
}

void ServeEventSources(int milliseconds)
{
    ServeSources(milliseconds);
}
