#pragma once

#include <functional>

// The callbacks here run from every PeekMessage and Yield, whatever the filter, like an interrupt: they may read,
// write and post messages, and destroy any watch or hook, but must not pump.

/// Tells when a descriptor is ready, again and again while it stays so. Destroy it before closing the descriptor.
class CDescriptorWatch {
public:
    enum Event : unsigned {
        Readable = 1,
        Writable = 2,
        Failed = 4, ///< An error or a hang-up; told whenever any event is wanted.
    };

    CDescriptorWatch(int descriptor, unsigned events, std::function<void(unsigned ready)> callback);
    ~CDescriptorWatch();
    CDescriptorWatch(const CDescriptorWatch&) = delete;
    CDescriptorWatch& operator=(const CDescriptorWatch&) = delete;

    /// 0 suspends the watch.
    void SetEvents(unsigned events);
    /// Watches for the descriptor to be readable, and takes it for so at the next turn without a look, unless no look
    /// has been made for a while: for a stream that runs ahead of its reader, whose next bytes a look would only find
    /// there. The callback must take a false alarm.
    void PresumeReadable();

private:
    int m_id;
};

/// Runs its callback at every turn of every pump, which is at least every few milliseconds while the program waits.
class CPollHook {
public:
    explicit CPollHook(std::function<void()> callback);
    ~CPollHook();
    CPollHook(const CPollHook&) = delete;
    CPollHook& operator=(const CPollHook&) = delete;

private:
    int m_id;
};

/// Serves the watches and hooks once, waiting up to `milliseconds` for a descriptor. Takes no message and leaves the
/// display alone: for a driver call that has to block.
void ServeEventSources(int milliseconds = 0);
