#pragma once

#include <cstddef>
#include <memory>

/// Base of whatever can be held across a wait. A copy is a new object with references of its own.
class CWeakTarget {
public:
    CWeakTarget() = default;
    CWeakTarget(const CWeakTarget&) {}
    CWeakTarget& operator=(const CWeakTarget&) { return *this; }

protected:
    ~CWeakTarget() { RevokeWeakRefs(); }

    /// Makes every reference null now. For a destructor that runs other code before it reaches this base.
    void RevokeWeakRefs()
    {
        if (m_alive)
            *m_alive = false;
    }

private:
    template <class>
    friend class WeakRef;

    const std::shared_ptr<bool>& GetAliveFlag() const
    {
        if (!m_alive)
            m_alive = std::make_shared<bool>(true);
        return m_alive;
    }

    mutable std::shared_ptr<bool> m_alive;
};

/// A pointer that becomes null when its target is destroyed. `T` may be incomplete except where one is made from a
/// pointer.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* target) : m_target(target)
    {
        if (target)
            m_alive = static_cast<const CWeakTarget*>(target)->GetAliveFlag();
    }

    T* Get() const { return m_alive && *m_alive ? m_target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* m_target = nullptr;
    std::shared_ptr<const bool> m_alive;
};
