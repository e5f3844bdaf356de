/*
 * Cuts single icons out of two picture strips, each loaded from a resource library when its size
 * is first asked for and then kept. Draw takes the strip from GetStrip, which calls LoadStrip on a
 * miss, and copies out the cell that GetCellRect works out. LoadStrip also sets the icon count
 * that GetCellRect asserts against, so a strip has to be loaded before a cell is asked for.
 */
#include "client/base/icon_manager.h"

#include "platform/core/diagnostics.h"
#include "platform/core/version.h"
#include "platform/system/library.h"
#include "platform/system/profile.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr char kIconLibrary[] = "vt_icons";

// The library's resources.
constexpr int kCountString = 1;
constexpr uint16_t kSmallStrip256 = 1;
constexpr uint16_t kSmallStrip = 2;
constexpr uint16_t kLargeStrip = 3;

constexpr size_t kCountDigits = 3;
constexpr int kUsualCount = 56;
constexpr int kCellsPerRow = 16;

bool Uses256Colors()
{
    // A missing setting counts as on; a stored value other than 1 turns the 256-colour strip off.
    return GetColorDepth() > 7 && CProfile().GetInt(kProductName, "colors256", 1) == 1;
}

} // namespace

CIconManager& CIconManager::Get()
{
    static CIconManager manager(kIconLibrary);
    return manager;
}

CRect CIconManager::GetCellRect(int index, IconSize size) const
{
    VT_ASSERT(index >= 0 && index < m_count);
    const int side = GetCellSize(size);
    // Icons run from left to right in rows of 16: small icon 18 is in column 2 of row 1, so its
    // cell starts at (44, 22).
    return CRect(CPoint{index % kCellsPerRow * side, index / kCellsPerRow * side}, CSize{side, side});
}

const CDrawBitmap* CIconManager::GetStrip(IconSize size)
{
    std::unique_ptr<CDrawBitmap>& strip = m_strips[static_cast<size_t>(size)];
    // After a failed load the slot is still null, so the next call tries again.
    if (!strip)
        strip = LoadStrip(size);
    return strip.get();
}

void CIconManager::Draw(CDC& dc, int x, int y, int index, IconSize size)
{
    if (const CDrawBitmap* strip = GetStrip(size)) {
        const CRect cell = GetCellRect(index, size);
        strip->Draw(dc, CRect(CPoint{x, y}, cell.Size()), nullptr, cell.TopLeft());
    }
}

std::unique_ptr<CDrawBitmap> CIconManager::LoadStrip(IconSize size)
{
    const HMODULE library = LoadLibrary(m_library + ".dll");
    if (!VT_ASSERT(library != HMODULE::None))
        return nullptr;

    const std::string count = LoadString(library, kCountString);
    // Only the first three characters are read as the count.
    m_count = count.empty() ? kUsualCount : ParseInt(count.substr(0, kCountDigits));

    std::unique_ptr<CDrawBitmap> strip;
    if (size == IconSize::Small && Uses256Colors()) {
        auto colorful = std::make_unique<CPaletteBitmap>();
        colorful->LoadDIB(kSmallStrip256, m_library);
        strip = std::move(colorful);
    } else {
        strip = std::make_unique<CDrawBitmap>();
        strip->LoadBitmap(size == IconSize::Small ? kSmallStrip : kLargeStrip, m_library);
    }
    FreeLibrary(library);
    // A bitmap object without a picture becomes null here, which is what GetStrip and Draw test
    // for.
    return strip->IsNull() ? nullptr : std::move(strip);
}
