/*
 * Keeps a register of accelerator tables by id and matches key messages against their entries. A
 * table registers on construction and leaves on destruction, so `Find` returns a pointer that is
 * valid only while the table lives.
 */
#include "platform/frames/accelerators.h"

#include "platform/core/diagnostics.h"
#include "platform/window/input.h"

#include <map>

namespace {

std::map<UINT, const CAcceleratorTable*>& GetTables()
{
    // Created by the first table that registers, whatever the order in which static tables are
    // initialised.
    static std::map<UINT, const CAcceleratorTable*> tables;
    return tables;
}

} // namespace

CAcceleratorTable::CAcceleratorTable(UINT id, std::initializer_list<Accelerator> entries) : m_id(id), m_entries(entries)
{
    VT_ASSERT(GetTables().emplace(id, this).second);
}

CAcceleratorTable::~CAcceleratorTable()
{
    GetTables().erase(m_id);
}

const CAcceleratorTable* CAcceleratorTable::Find(UINT id)
{
    const auto table = GetTables().find(id);
    return table == GetTables().end() ? nullptr : table->second;
}

UINT FindAcceleratorCommand(std::span<const Accelerator> entries, const MSG& message)
{
    // Keys pressed with Alt arrive as `WM_SYSKEYDOWN`, so entries with `FALT` need both messages.
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return 0;
    for (const Accelerator& entry : entries) {
        // The modifiers must be equal, not merely included: with Ctrl and Shift held the value is
        // 0x0C, which does not match an entry for `FCONTROL`, 0x08. The first match wins.
        if (entry.key == message.wParam && entry.modifiers == GetHeldModifiers())
            return entry.command;
    }
    return 0;
}

unsigned GetHeldModifiers()
{
    return (IsKeyDown(VK_SHIFT) ? FSHIFT : 0) | (IsKeyDown(VK_CONTROL) ? FCONTROL : 0) |
           (IsKeyDown(VK_MENU) ? FALT : 0);
}
