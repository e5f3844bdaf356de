/*
 * Holds the display preferences in force together with the fonts and brushes made from them, and
 * reads and writes them in the profile. Two tables tie stored names to members of PrefSettings, so
 * that loading and saving are loops over the same rows. LoadPreferences only returns a record:
 * nothing changes until ApplyPreferences is given it, which also drops the old styles for
 * GetItemStyles to make anew.
 */
#include "client/base/preferences.h"

#include "platform/core/text.h"
#include "platform/system/profile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace {

constexpr char kSection[] = "Preferences";
constexpr char kToolTipsKey[] = "ToolTips";
// Windows has room for 32 characters in a face name, the closing zero included.
constexpr size_t kLongestFaceName = 31;
constexpr int kPointsPerInch = 72;

// A font that is not marked as saved is still read from the profile, but SavePreferences does not
// write it.
const struct {
    const char* name;
    LOGFONT PrefSettings::*member;
    const char* face;
    int points;
    bool saved;
} kFonts[] = {
    {"Default", &PrefSettings::defaultFont, "Symbol", 10, false},
    {"Ref", &PrefSettings::referenceFont, "MS Sans Serif", 8, true},
    {"Message", &PrefSettings::messageFont, "MS Sans Serif", 10, true},
    {"Map", &PrefSettings::mapFont, "Small Fonts", 7, true},
};

// The default colours are not here but in the member initializers of PrefSettings.
const struct {
    const char* name;
    COLORREF PrefSettings::*member;
} kColors[] = {
    {"Mark", &PrefSettings::markColor},
    {"FYIbg", &PrefSettings::fyiColor},
    {"Name", &PrefSettings::nameColor},
    {"New", &PrefSettings::newColor},
};

std::string FontKey(std::string_view name)
{
    return std::string(name) + "Font";
}

std::string ColorKey(std::string_view name)
{
    return std::string(name) + "Color";
}

LOGFONT MakeLogFont(std::string_view face, int points, int weight = FW_NORMAL)
{
    return {.lfFaceName = std::string(face.substr(0, kLongestFaceName)),
            .lfHeight = PointsToFontHeight(points),
            .lfWeight = weight};
}

// Looks only at the first character after leading space: "12x" passes, while "-5" and an empty
// text do not.
bool IsNumber(std::string_view text)
{
    text = TrimLeft(text);
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text.front()));
}

// The default and section sets get their normal slot only; the reference and message sets get all
// three.
ItemStyles MakeItemStyles(const PrefSettings& settings)
{
    ItemStyles styles;
    styles.defaultFonts.CreateFontAt(settings.defaultFont, CItemFonts::kNormal, kItemIconHeight);
    styles.referenceFonts.CreateRowFonts(settings.referenceFont);
    styles.messageFonts.CreateRowFonts(settings.messageFont);
    styles.sectionFonts.CreateFontAt(settings.mapFont, CItemFonts::kNormal, kSectionIconHeight);
    styles.fyiBrush = CBrush(settings.fyiColor);
    styles.markBrush = CBrush(settings.markColor);
    return styles;
}

// Kept as one record so that replacing the settings cannot leave styles behind that were made from
// the old ones.
struct AppliedPreferences {
    PrefSettings settings;
    /// Made when rows are first drawn, as measuring the fonts takes a while and start-up draws none.
    std::optional<ItemStyles> styles;
};

AppliedPreferences& GetApplied()
{
    static AppliedPreferences applied;
    return applied;
}

} // namespace

PrefSettings::PrefSettings()
{
    // The font members have no initializers in the class, so each needs a row in the table to get
    // its default.
    for (const auto& font : kFonts)
        this->*font.member = MakeLogFont(font.face, font.points);
}

const PrefSettings& GetPreferences()
{
    return GetApplied().settings;
}

// The reference is good only until the next ApplyPreferences, which destroys the styles.
const ItemStyles& GetItemStyles()
{
    AppliedPreferences& applied = GetApplied();
    if (!applied.styles)
        applied.styles = MakeItemStyles(applied.settings);
    return *applied.styles;
}

void ApplyPreferences(const PrefSettings& settings)
{
    GetApplied() = {settings};
}

PrefSettings LoadPreferences()
{
    PrefSettings settings;
    for (const auto& font : kFonts)
        settings.*font.member = GetPrefFont(font.name, font.face, font.points);
    // The default that the new record already holds serves as the fallback.
    for (const auto& color : kColors)
        settings.*color.member = GetPrefColor(color.name, settings.*color.member);
    settings.showToolTips = CProfile().GetInt(kSection, kToolTipsKey, settings.showToolTips) != 0;
    return settings;
}

void SavePreferences(const PrefSettings& settings)
{
    for (const auto& font : kFonts) {
        if (font.saved)
            SetPrefFont(settings.*font.member, font.name);
    }
    for (const auto& color : kColors)
        SetPrefColor(color.name, settings.*color.member);
    CProfile().WriteInt(kSection, kToolTipsKey, settings.showToolTips);
}

LOGFONT GetPrefFont(std::string_view name, std::string_view defaultFace, int defaultPoints, int weight)
{
    // An empty name skips the profile and so gives the default font.
    const std::string value = name.empty() ? "" : CProfile().GetString(kSection, FontKey(name));
    // The value is a face and a size: "Arial,9" gives both, ",12" keeps the default face, and
    // without a comma both defaults apply.
    const size_t comma = value.find(',');
    const std::string face = comma == std::string::npos ? "" : value.substr(0, comma);
    const std::string size = comma == std::string::npos ? "" : value.substr(comma + 1);

    const int points = size.empty() ? defaultPoints : ParseInt(size);
    // The limits hold for the default size too. A stored 40 becomes 16 points, a stored 2 becomes
    // 6.
    return MakeLogFont(face.empty() ? defaultFace : face,
                       std::clamp(points, kLeastPrefFontPoints, kGreatestPrefFontPoints), weight);
}

void SetPrefFont(const LOGFONT& font, std::string_view name)
{
    // A font height may be negative, hence the absolute value. Adding half the divisor rounds to
    // the nearest point: at 96 pixels per inch, a height of 13 gives (936 + 48) / 96, which is 10.
    const int points = (std::abs(font.lfHeight) * kPointsPerInch + kScreenPixelsPerInch / 2) / kScreenPixelsPerInch;
    CProfile().WriteString(kSection, FontKey(name), Format("%s,%d", font.lfFaceName, points));
}

COLORREF GetPrefColor(std::string_view name, COLORREF fallback)
{
    const std::vector<std::string> parts = Split(CProfile().GetString(kSection, ColorKey(name)), ',');
    // One bad or absent part rejects the whole colour, so stored and fallback components never
    // mix. Parts after the third are ignored.
    if (parts.size() < 3 || !std::all_of(parts.begin(), parts.begin() + 3, IsNumber))
        return fallback;
    // The cast keeps the low eight bits, so a stored 300 becomes 44.
    const auto component = [&](size_t index) { return static_cast<uint8_t>(ParseInt(parts[index])); };
    return RGB(component(0), component(1), component(2));
}

void SetPrefColor(std::string_view name, COLORREF color)
{
    CProfile().WriteString(kSection, ColorKey(name),
                           Format("%d,%d,%d", GetRValue(color), GetGValue(color), GetBValue(color)));
}
