/*
 * Keeps the shared pens, brushes and fonts, and the one pointer that says which set is current.
 * The constructor makes its own object current in place of the one before, and `Get` falls back on
 * a plain set when there is none. `Init` has to follow construction as a separate call, because a
 * virtual call from the constructor would not reach a derived class's override.
 */
#include "toolkit/misc/toolkit_rsrc.h"

#include "platform/core/diagnostics.h"
#include "platform/drawing/dc.h"

#include <memory>

namespace {

constexpr uint16_t IDB_PATTERN = 9001;
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

CToolkitRsrc* currentSet = nullptr;

CPen MakeSysColorPen(PenStyle style, SysColor color)
{
    // Width 0 gives one pixel, and GDI draws `PS_DOT` dotted only in so thin a pen.
    return {style, 0, GetSysColor(color)};
}

std::unique_ptr<CToolkitRsrc> MakePlainSet()
{
    auto set = std::make_unique<CToolkitRsrc>();
    set->Init();
    return set;
}

} // namespace

CToolkitRsrc::CToolkitRsrc() : m_smallFont(LOGFONT{"Small Fonts", PointsToFontHeight(7)}), m_font(MakeFont(8))
{
    currentSet = this;
}

CToolkitRsrc::~CToolkitRsrc()
{
    // A set that a newer one has replaced must not clear the newer one's entry.
    if (currentSet == this)
        currentSet = nullptr;
}

CToolkitRsrc& CToolkitRsrc::Get()
{
    if (currentSet)
        return *currentSet;
    // Built at the first need and then kept. Its constructor also makes it current, until another
    // set is constructed.
    static const std::unique_ptr<CToolkitRsrc> plainSet = MakePlainSet();
    return *plainSet;
}

CFont CToolkitRsrc::MakeFont(int points, int weight)
{
    return CFont(LOGFONT{"MS Sans Serif", PointsToFontHeight(points), weight});
}

void CToolkitRsrc::Init()
{
    CreateSysColorObjects();

    m_whitePen = GetStockObject(WHITE_PEN);
    m_grayPen = {PS_SOLID, 0, kGray};
    m_blackPen = GetStockObject(BLACK_PEN);
    m_lightGrayPen = {PS_SOLID, 0, kLightGray};

    CBitmap pattern;
    VT_ASSERT(pattern.LoadBitmap(IDB_PATTERN));
    m_grayBrush = GetStockObject(GRAY_BRUSH);
    m_lightGrayBrush = GetStockObject(LTGRAY_BRUSH);
    m_patternBrush = CBrush(pattern);
    m_whiteBrush = GetStockObject(WHITE_BRUSH);
    m_blackBrush = GetStockObject(BLACK_BRUSH);

    m_boldFont = MakeFont(8, FW_BOLD);
    m_largeBoldFont = MakeFont(10, FW_BOLD);
}

void CToolkitRsrc::CreateSysColorObjects()
{
    m_windowBrush = GetSysColorBrush(COLOR_WINDOW);
    m_buttonFacePen = MakeSysColorPen(PS_SOLID, COLOR_BTNFACE);
    m_buttonShadowPen = MakeSysColorPen(PS_SOLID, COLOR_BTNSHADOW);
    m_buttonHighlightPen = MakeSysColorPen(PS_SOLID, COLOR_BTNHIGHLIGHT);
    m_windowTextPen = MakeSysColorPen(PS_SOLID, COLOR_WINDOWTEXT);
    m_dottedPen = MakeSysColorPen(PS_DOT, COLOR_WINDOWTEXT);
}

CSize GetAlphabetWidth(const CFont& font)
{
    CScreenDC screen;
    screen.SelectObject(font);
    return screen.GetTextExtent(kAlphabet);
}

CSize GetAverageCharWidth(const CFont& font)
{
    const CSize alphabet = GetAlphabetWidth(font);
    // An average over both cases, rounded down: 315 pixels give 315 / 52 = 6. The height passes
    // through unchanged.
    return {alphabet.cx / static_cast<int>(kAlphabet.size()), alphabet.cy};
}
