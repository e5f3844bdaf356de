#pragma once

#include "client/base/char_metrics.h"
#include "platform/drawing/font.h"

/// The height of an item's icon, and so the least of its row.
inline constexpr int kItemIconHeight = 14;
inline constexpr int kSectionIconHeight = 12;

/// The fonts of one kind of outline row, and the heights that follow from them.
class CItemFonts {
public:
    enum Slot { kNormal, kSecond, kBold, kSlotCount };

    /// Unless `minimumHeight` is 0, the set's heights are worked out anew from this font. It is measured on the screen
    /// unless a context is given.
    void CreateFontAt(const LOGFONT& description, Slot slot, int minimumHeight, CDC* dc = nullptr);
    /// Fills every slot: the font itself twice, and its bold form.
    void CreateRowFonts(const LOGFONT& description);

    const CFont& GetFont(Slot slot = kNormal) const { return m_fonts[slot]; }
    const CharMetrics& GetMetrics(Slot slot = kNormal) const { return m_metrics[slot]; }

    /// -1 until there is a font.
    int GetRowHeight() const { return m_rowHeight; }
    int GetRowStep() const { return m_rowHeight + 4; }
    int GetFontHeight() const { return m_fontHeight; }
    /// How far the icon moves down beside a taller font, and the text up beside a taller icon.
    int GetIconOffset() const { return m_iconOffset; }
    int GetTextOffset() const { return m_textOffset; }
    /// The height of a line of attachment chips in this set.
    int GetAttachmentLineHeight() const;

private:
    std::array<CFont, kSlotCount> m_fonts;
    std::array<CharMetrics, kSlotCount> m_metrics;
    int m_rowHeight = -1;
    int m_fontHeight = 0;
    int m_iconOffset = 0;
    int m_textOffset = 0;
};
