#pragma once

#include "platform/core/geometry.h"
#include "platform/drawing/brush.h"
#include "platform/drawing/font.h"
#include "platform/drawing/pen.h"

/// What a window is created with when its place comes later.
inline constexpr CRect kEmptyRect;

/// The fonts, pens and brushes that the toolkit's controls draw with. The application derives its own set and keeps
/// it for the whole run.
class CToolkitRsrc {
public:
    /// Becomes the set that `Get` gives. Only the two plain fonts exist before `Init`.
    CToolkitRsrc();
    virtual ~CToolkitRsrc();
    CToolkitRsrc(const CToolkitRsrc&) = delete;
    CToolkitRsrc& operator=(const CToolkitRsrc&) = delete;

    /// The application's set, or a plain one while it has none.
    static CToolkitRsrc& Get();

    virtual void Init();
    /// Called again whenever the system colours change.
    virtual void CreateSysColorObjects();

    /// 7 points.
    const CFont& GetSmallFont() const { return m_smallFont; }
    /// 8 points.
    const CFont& GetFont() const { return m_font; }
    const CFont& GetBoldFont() const { return m_boldFont; }
    /// 10 points.
    const CFont& GetLargeBoldFont() const { return m_largeBoldFont; }

    const CBrush& GetGrayBrush() const { return m_grayBrush; }
    const CBrush& GetLightGrayBrush() const { return m_lightGrayBrush; }
    /// A checkerboard of light grey and white.
    const CBrush& GetPatternBrush() const { return m_patternBrush; }
    const CBrush& GetWhiteBrush() const { return m_whiteBrush; }
    const CBrush& GetBlackBrush() const { return m_blackBrush; }
    const CBrush& GetWindowBrush() const { return m_windowBrush; }

    const CPen& GetWhitePen() const { return m_whitePen; }
    const CPen& GetGrayPen() const { return m_grayPen; }
    const CPen& GetBlackPen() const { return m_blackPen; }
    const CPen& GetLightGrayPen() const { return m_lightGrayPen; }
    const CPen& GetButtonFacePen() const { return m_buttonFacePen; }
    const CPen& GetButtonShadowPen() const { return m_buttonShadowPen; }
    const CPen& GetButtonHighlightPen() const { return m_buttonHighlightPen; }
    const CPen& GetWindowTextPen() const { return m_windowTextPen; }
    const CPen& GetDottedPen() const { return m_dottedPen; }

protected:
    /// The toolkit's face at another size.
    static CFont MakeFont(int points, int weight = FW_NORMAL);

private:
    CFont m_smallFont;
    CFont m_font;
    CFont m_boldFont;
    CFont m_largeBoldFont;

    CBrush m_grayBrush;
    CBrush m_lightGrayBrush;
    CBrush m_patternBrush;
    CBrush m_whiteBrush;
    CBrush m_blackBrush;
    CBrush m_windowBrush;

    CPen m_whitePen;
    CPen m_grayPen;
    CPen m_blackPen;
    CPen m_lightGrayPen;
    CPen m_buttonFacePen;
    CPen m_buttonShadowPen;
    CPen m_buttonHighlightPen;
    CPen m_windowTextPen;
    CPen m_dottedPen;
};

/// The extent of the 52 letters on the screen.
CSize GetAlphabetWidth(const CFont& font);
/// The same, with the width of one letter.
CSize GetAverageCharWidth(const CFont& font);
