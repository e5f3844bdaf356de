/*
 * Makes the shared fonts, bitmaps and text measures once, at the first call of Get, and hands them
 * out from then on. The constructor runs Init, which builds the tiny font and the toolkit's set
 * before it loads bitmaps and measures text. ReloadBitmaps stands apart so that a change of system
 * colours can repeat it alone.
 */
#include "client/base/resources.h"

#include "platform/core/diagnostics.h"

namespace {

constexpr int kTinyFontPoints = 6;

constexpr uint16_t kOnWindowColor[] = {IDB_ITEMS,     IDB_FILES,   IDB_JEWELS, IDB_FYI,  IDB_MORE_FOLDED,
                                       IDB_MORE_FULL, IDB_SECTION, IDB_USER,   IDB_GROUP};

} // namespace

CResources::CResources()
{
    CResources::Init();
}

CResources& CResources::Get()
{
    static CResources resources;
    return resources;
}

void CResources::Init()
{
    m_tinyFont = MakeFont(kTinyFontPoints);
    CToolkitRsrc::Init();
    ReloadBitmaps();
    // Loaded without a system colour, so it is not part of ReloadBitmaps.
    VT_ASSERT(m_bitmaps[IDB_SUBSECTIONS].LoadBitmap(IDB_SUBSECTIONS));

    m_charMetrics.reset();
    CScreenDC screen;
    screen.SelectObject(GetLargeBoldFont());
    m_largeBoldBlankWidth = screen.GetTextExtent(" ").cx;
    screen.SelectObject(m_tinyFont);
    m_tinyFontHeight = screen.GetTextExtent("a").cy;
}

void CResources::ReloadBitmaps()
{
    CreateSysColorObjects();
    for (const uint16_t id : kOnWindowColor)
        VT_ASSERT(m_bitmaps[id].Load(id, COLOR_WINDOW));
    VT_ASSERT(m_bitmaps[IDB_TILE_JEWEL].Load(IDB_TILE_JEWEL, COLOR_BTNFACE));
}

const CharMetrics& CResources::GetCharMetrics() const
{
    if (!m_charMetrics)
        m_charMetrics = MeasureCharMetrics(GetFont());
    return *m_charMetrics;
}

const CDrawBitmap& CResources::GetBitmap(uint16_t id) const
{
    // Static, as the caller gets a reference that must outlive this call.
    static const CDrawBitmap missing;
    const auto found = m_bitmaps.find(id);
    return VT_ASSERT(found != m_bitmaps.end()) ? found->second : missing;
}
