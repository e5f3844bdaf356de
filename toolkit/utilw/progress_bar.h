#pragma once

#include "platform/drawing/bitmap.h"
#include "platform/window/window.h"

inline constexpr std::string_view kProgressBarClass = "TELVIBAR";

/// The style of a bar that fills from the bottom.
inline constexpr uint32_t kProgressBarVertical = 0x10;

/// How a bar uses its bitmap.
enum class BarBitmapMode {
    None,
    Tiled,       ///< Repeated over the filled part.
    Revealed,    ///< One copy, shown as far as the position.
    TrackThumb,  ///< Two pieces side by side: the track, and a thumb that moves along it.
    FilledTrack, ///< Three pieces: the track ahead, the thumb, and the track behind.
};

/// Shows a position within a range. Every window of kProgressBarClass has one: reach it with GetControl.
class CProgressBar : public CWnd {
public:
    void SetRange(int32_t minimum, int32_t maximum, int32_t position);
    void SetPos(int32_t position);
    int32_t GetPos() const;
    void SetColors(COLORREF bar, COLORREF background);

    /// Fits the control to the bitmap. `background` is also the colour that is left out of a thumb. Refused for a
    /// change of mode once the bar has moved.
    bool SetBitmap(const CBitmap& bitmap, COLORREF background, BarBitmapMode mode);

protected:
    void OnPaint() override;
    bool OnEraseBkgnd(CDC&) override { return true; }

private:
    bool IsVertical() const { return GetStyle() & kProgressBarVertical; }
    CSize GetPieceSize() const;
    /// The part of the inner area between two distances from the edge where the bar starts.
    CRect GetStretch(int from, int to) const;
    CRect GetPieceRect(int from) const;
    void TilePiece(CDC& dc, int piece, const CRect& area) const;
    void DrawThumb(CDC& dc, int from) const;

    int32_t m_minimum = 0;
    int32_t m_maximum = 100;
    int32_t m_position = 0;
    COLORREF m_barColor = RGB(0, 0, 255);
    COLORREF m_background = kWhite;
    CBitmap m_bitmap;
    BarBitmapMode m_mode = BarBitmapMode::None;
};
