#pragma once

#include "client/base/char_metrics.h"
#include "platform/window/input.h"
#include "toolkit/misc/bitmaps.h"
#include "toolkit/misc/toolkit_rsrc.h"

#include <map>
#include <optional>

// The shared bitmaps. Their cells are stacked vertically; those of the item icons are 15 pixels wide.
inline constexpr uint16_t IDB_ITEMS = 115;
inline constexpr uint16_t IDB_MORE_FOLDED = 151; ///< 7 by 9.
inline constexpr uint16_t IDB_MORE_FULL = 204;   ///< 7 by 9.
inline constexpr uint16_t IDB_FILES = 1016;
inline constexpr uint16_t IDB_USER = 1019;
inline constexpr uint16_t IDB_SECTION = 1026;
inline constexpr uint16_t IDB_FYI = 1028;
inline constexpr uint16_t IDB_SUBSECTIONS = 1034; ///< Monochrome, 5 by 5: with new items below, and without.
inline constexpr uint16_t IDB_GROUP = 1036;
inline constexpr uint16_t IDB_JEWELS = 1065;     ///< 11 by 11: contains new items, is new, has changed.
inline constexpr uint16_t IDB_TILE_JEWEL = 1075; ///< 5 by 5, on the button face.
/// IDB_ITEMS on white paper. Whoever prints loads it.
inline constexpr uint16_t IDB_PRINTED_ITEMS = 1077;

inline constexpr CursorId IDC_VOSK_BUSY = 6; ///< While a Vosk or a login waits for its server.
inline constexpr CursorId IDC_LINK = 1010;
inline constexpr CursorId IDC_PULL_OPEN = 6001;
inline constexpr CursorId IDC_PULL_CLOSED = 6002;

/// The main frame's title, menu and accelerators, and the program's icon.
inline constexpr uint16_t IDR_MAINFRAME = 28;

/// What the client's windows draw with, beyond the toolkit's set.
class CResources : public CToolkitRsrc {
public:
    /// The one set, which is made and initialised at its first use.
    static CResources& Get();

    void Init() override;
    /// Called again whenever the system colours change.
    void ReloadBitmaps();

    /// One of the shared bitmaps above.
    const CDrawBitmap& GetBitmap(uint16_t id) const;

    /// Of the 8-point font. Measured at the first call, as measuring all 256 characters takes a good part of the
    /// start, and nothing that the start shows needs them.
    const CharMetrics& GetCharMetrics() const;
    int GetLargeBoldBlankWidth() const { return m_largeBoldBlankWidth; }
    /// 6 points.
    const CFont& GetTinyFont() const { return m_tinyFont; }
    int GetTinyFontHeight() const { return m_tinyFontHeight; }

private:
    CResources();

    std::map<uint16_t, CSysColorBitmap> m_bitmaps;
    mutable std::optional<CharMetrics> m_charMetrics;
    int m_largeBoldBlankWidth = 0;
    CFont m_tinyFont;
    int m_tinyFontHeight = 0;
};
