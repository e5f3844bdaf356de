#include "platform/window/event_sources.h"

#include "platform/window/internal/queue.h"
#include "platform/window/internal/window_state.h"

#include <map>
#include <poll.h>
#include <utility>

namespace {

// Callbacks are shared, so that one outlives a watch or hook that it destroys.
struct Watch {
    WatchedDescriptor watched;
    std::shared_ptr<std::function<void(unsigned)>> callback;
};

struct EventSources {
    int lastId = 0;
    bool hadTraffic = false;
    std::map<int, Watch> watches;
    std::map<int, std::shared_ptr<std::function<void()>>> hooks;
};

EventSources& Sources()
{
    return GetLasting<EventSources>();
}

short ToPollEvents(unsigned events)
{
    return static_cast<short>((events & CDescriptorWatch::Readable ? POLLIN : 0) |
                              (events & CDescriptorWatch::Writable ? POLLOUT : 0));
}

unsigned FromPollEvents(short events)
{
    return (events & POLLIN ? CDescriptorWatch::Readable : 0u) | (events & POLLOUT ? CDescriptorWatch::Writable : 0u) |
           (events & (POLLERR | POLLHUP | POLLNVAL) ? CDescriptorWatch::Failed : 0u);
}

bool ServeWatches(int milliseconds)
{
    auto& watches = Sources().watches;
    std::vector<pollfd> descriptors;
    std::vector<int> ids;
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

bool ServeSources(int milliseconds)
{
    const bool ready = ServeWatches(milliseconds);
    Sources().hadTraffic |= ready;
    RunHooks();
    return ready;
}

bool TakeTrafficNote()
{
    return std::exchange(Sources().hadTraffic, false);
}

void ServeEventSources(int milliseconds)
{
    ServeSources(milliseconds);
}
