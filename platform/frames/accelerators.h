#pragma once

#include "platform/window/message.h"

#include <initializer_list>
#include <span>
#include <vector>

inline constexpr unsigned FSHIFT = 0x04;
inline constexpr unsigned FCONTROL = 0x08;
inline constexpr unsigned FALT = 0x10;

struct Accelerator {
    unsigned modifiers; ///< Exactly these are held.
    UINT key;           ///< A VK_ code, a capital or a digit.
    UINT command;
};

/// Makes accelerators loadable by id. Defined as a constant beside the menu that they belong to:
///
///     const CAcceleratorTable kAccelerators{IDR_VIEWER, {{FCONTROL, 'O', ID_OPEN}, {0, VK_F3, ID_SEARCH}}};
class CAcceleratorTable {
public:
    CAcceleratorTable(UINT id, std::initializer_list<Accelerator> entries);
    ~CAcceleratorTable();
    CAcceleratorTable(const CAcceleratorTable&) = delete;
    CAcceleratorTable& operator=(const CAcceleratorTable&) = delete;

    /// Null when there is no such table.
    static const CAcceleratorTable* Find(UINT id);

    std::span<const Accelerator> GetEntries() const { return m_entries; }

private:
    UINT m_id;
    std::vector<Accelerator> m_entries;
};

/// The command that a key-down message stands for, or 0.
UINT FindAcceleratorCommand(std::span<const Accelerator> entries, const MSG& message);

/// The modifiers that were held at the last input message.
unsigned GetHeldModifiers();
