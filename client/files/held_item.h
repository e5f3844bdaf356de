#pragma once

#include "client/vosk/model/vosk.h"
#include "platform/window/window.h"

/// What a file command works on, held across its dialogs and waits. The item is not locked, since the server may have
/// it removed meanwhile; one that was fetched again is found by its id.
template <class Item>
class CHeldItem {
public:
    CHeldItem(CWnd* list, CVosk& vosk, Item& item) : m_list(list), m_vosk(&vosk), m_item(&item), m_id(item.GetId()) {}

    /// Whether the session is still open and the item still there. Ask after everything that pumps.
    explicit operator bool() const { return Find() != nullptr; }
    Item& operator*() const { return *Find(); }
    Item* operator->() const { return Find(); }

    CVosk& GetVosk() const { return *m_vosk; }
    /// Null when it has closed.
    CWnd* GetList() const { return m_list.Get(); }

private:
    Item* Find() const
    {
        if (!m_vosk || m_vosk->IsClosing())
            return nullptr;
        return m_item ? m_item.Get() : dynamic_cast<Item*>(m_vosk->FindCachedItem(m_id));
    }

    WeakRef<CWnd> m_list;
    WeakRef<CVosk> m_vosk;
    WeakRef<Item> m_item;
    ItemId m_id;
};
