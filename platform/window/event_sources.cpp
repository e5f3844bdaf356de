#include "platform/window/event_sources.h"

#include "platform/window/internal/queue.h"
#include "platform/window/internal/window_state.h"

#include <map>
#include <poll.h>
#include <sched.h>
#include <time.h>
#include <utility>

namespace {

// Callbacks are shared, so that one outlives a watch or hook that it destroys.
struct Watch {
    WatchedDescriptor watched;
    std::shared_ptr<std::function<void(unsigned)>> callback;
    bool presumedReadable = false;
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
/// Descriptors presumed readable are served without a look only this long after the last one, so that the others
/// keep their turn.
constexpr int64_t kPresumeMicroseconds = 1000;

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
    int64_t lastPoll = 0;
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

/// Calls back those watches of `ids` that are still readied so by `readiness`.
void ReportReady(const std::vector<int>& ids, const std::function<unsigned(size_t index)>& readiness)
{
    auto& watches = Sources().watches;
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto watch = watches.find(ids[i]);
        if (watch == watches.end() || watch->second.watched.events == 0)
            continue;
        const unsigned wanted = watch->second.watched.events | CDescriptorWatch::Failed;
        if (const unsigned ready = readiness(i) & wanted) {
            const auto callback = watch->second.callback;
            (*callback)(ready);
        }
    }
}

/// False when none is presumed readable, or the last look is too old to go without one.
bool ServePresumed(PollSet& set)
{
    EventSources& sources = Sources();
    auto& ids = set.ids;
    ids.clear();
    const bool stale = ReadMicroseconds() - sources.lastPoll >= kPresumeMicroseconds;
    for (auto& [id, watch] : sources.watches) {
        if (std::exchange(watch.presumedReadable, false) && !stale)
            ids.push_back(id);
    }
    if (ids.empty())
        return false;
    ReportReady(ids, [](size_t) { return unsigned{CDescriptorWatch::Readable}; });
    return true;
}

bool ServeWatches(int milliseconds, PollSet& set)
{
    auto& [descriptors, ids] = set;
    descriptors.clear();
    ids.clear();
    for (const auto& [id, watch] : Sources().watches) {
        if (watch.watched.events == 0)
            continue;
        descriptors.push_back({watch.watched.descriptor, ToPollEvents(watch.watched.events), 0});
        ids.push_back(id);
    }
    Sources().lastPoll = ReadMicroseconds();
    if ((ids.empty() && milliseconds == 0) || poll(descriptors.data(), descriptors.size(), milliseconds) <= 0)
        return false;

    ReportReady(ids, [&descriptors](size_t i) { return FromPollEvents(descriptors[i].revents); });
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
    Watch& watch = Sources().watches.at(m_id);
    watch.watched.events = events;
    watch.presumedReadable = false;
}

void CDescriptorWatch::PresumeReadable()
{
    Watch& watch = Sources().watches.at(m_id);
    watch.watched.events |= Readable;
    watch.presumedReadable = true;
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
    bool ready = ServePresumed(set);
    while (!ready && lookUntil != 0 && ReadMicroseconds() < lookUntil) {
        ready = ServeWatches(0, set);
        // Between the looks, the peer of a stream may be the one that waits for this processor.
        if (!ready)
            sched_yield();
    }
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
