#pragma once

#include <cstdint>
#include <memory>
#include <utility>

/// Where a job leaves what its waiter wants. Copies share one value, so either side may go away first. Never null.
template <class T>
class JobSlot {
public:
    JobSlot() : m_value(std::make_shared<T>()) {}
    explicit JobSlot(T initial) : m_value(std::make_shared<T>(std::move(initial))) {}
    JobSlot(const JobSlot&) = default;
    JobSlot& operator=(const JobSlot&) = default;

    T& operator*() const { return *m_value; }
    T* operator->() const { return m_value.get(); }

private:
    std::shared_ptr<T> m_value;
};

/// The status byte that answers a request. A caller that does not care for it passes `{}`.
class StatusSlot {
public:
    static constexpr uint8_t kPending = 254;

    uint8_t Get() const { return *m_status; }
    void Set(uint8_t status) const { *m_status = status; }
    bool IsPending() const { return Get() == kPending; }

private:
    JobSlot<uint8_t> m_status{kPending};
};
