#include "client/app/preferences_dlg.h"

#include "client/base/resources.h"
#include "client/vosk/model/item_appearance.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/drawing/window_dc.h"

namespace {

constexpr UINT IDD_PREFERENCES = 1083;
constexpr UINT IDC_MARK_COLOR = 1001;
constexpr UINT IDC_NAME_COLOR = 1002;
constexpr UINT IDC_TEXT_FONT = 1003;
constexpr UINT IDC_DEFAULTS = 1004;
constexpr UINT IDC_SAMPLE = 1005;
constexpr UINT IDC_SHOW_TOOL_TIPS = 2147;

// clang-format off
const CDialogTemplate kPreferencesDialog{IDD_PREFERENCES, "Preferences", {280, 135}, {
    GroupBox("&Item display", 7, 7, 266, 66),
    CustomControl(kPlainWindowClass, IDC_SAMPLE, 14, 19, 252, 27).With(WS_BORDER),
    PushButton(IDC_MARK_COLOR, "&Mark color...", 14, 52, 60),
    PushButton(IDC_NAME_COLOR, "&Name color...", 78, 52, 60),
    PushButton(IDC_TEXT_FONT, "&Text font...", 142, 52, 60),
    PushButton(IDC_DEFAULTS, "&Defaults", 206, 52, 60),
    GroupBox("Other o&ptions", 7, 78, 266, 29),
    CheckBox(IDC_SHOW_TOOL_TIPS, "&Show ToolTips", 14, 90, 120),
    OkButton(115, 114), CancelButton(169, 114), HelpButton(223, 114),
}};
// clang-format on

constexpr int kSampleTitle = 31;
constexpr int kSampleAuthor = 53;
constexpr int kSampleText = 54;

const CStringTable kStrings{
    {kSampleTitle, " New strategy "},
    {kSampleAuthor, " L. Zarod: "},
    {kSampleText, "I think that we should begin to consider a strategy which will bring our goals more in line with "
                  "those of our customers."},
};

constexpr int kSampleMargin = 4;
constexpr int kIconLeft = 5;
constexpr int kIconWidth = 15;
constexpr int kTextLeft = 23;

} // namespace

void CPreferenceSample::OnPaint()
{
    CPaintDC dc(*this);
    const CRect area = GetClientRect();
    dc.FillSolidRect(area, GetSysColor(COLOR_WINDOW));
    dc.IntersectClipRect(area.Inflated(-kSampleMargin, -kSampleMargin));

    CItemFonts fonts;
    fonts.CreateRowFonts(m_settings.messageFont);
    const int top = (area.Height() - fonts.GetRowHeight()) / 2;
    const CRect icon(CPoint{kIconLeft, top + fonts.GetIconOffset()}, CSize{kIconWidth, kItemIconHeight});
    CResources::Get().GetBitmap(IDB_ITEMS).Draw(dc, icon, nullptr, {0, ItemIcons::kPosting.cellOffset});

    CPoint place{kTextLeft, top + fonts.GetTextOffset()};
    const auto write = [&](int stringId, COLORREF color) {
        const std::string text = LoadString(stringId);
        dc.SetTextColor(color);
        dc.TextOut(place.x, place.y, text);
        place.x += dc.GetTextExtent(text).cx;
    };

    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(fonts.GetFont(CItemFonts::kBold));
    dc.FillSolidRect(CRect(place, dc.GetTextExtent(LoadString(kSampleTitle))).Inflated(0, 1), m_settings.markColor);
    write(kSampleTitle, m_settings.textColor);
    dc.SelectObject(fonts.GetFont());
    write(kSampleAuthor, m_settings.nameColor);
    write(kSampleText, m_settings.textColor);
}

CPreferencesDlg::CPreferencesDlg(CWnd* parent) : CDialog3D(IDD_PREFERENCES, parent)
{
    AddCommand(IDC_MARK_COLOR, [this] { PickColor(m_settings.markColor); });
    AddCommand(IDC_NAME_COLOR, [this] { PickColor(m_settings.nameColor); });
    AddCommand(IDC_TEXT_FONT, &CPreferencesDlg::OnTextFont);
    AddCommand(IDC_DEFAULTS, &CPreferencesDlg::OnDefaults);
}

void CPreferencesDlg::DoDataExchange(CDataExchange& exchange)
{
    DDX_Control(exchange, IDC_SAMPLE, m_sample);
    DDX_Check(exchange, IDC_SHOW_TOOL_TIPS, m_settings.showToolTips);
}

void CPreferencesDlg::PickColor(COLORREF& color)
{
    color = ChooseColor(this, color).value_or(color);
    m_sample.Invalidate();
}

void CPreferencesDlg::OnTextFont()
{
    LOGFONT& font = m_settings.messageFont;
    font = ChooseFont(this, font, kLeastPrefFontPoints, kGreatestPrefFontPoints).value_or(font);
    m_sample.Invalidate();
}

void CPreferencesDlg::OnDefaults()
{
    const PrefSettings defaults;
    m_settings.messageFont = defaults.messageFont;
    m_settings.nameColor = defaults.nameColor;
    m_settings.markColor = defaults.markColor;
    m_sample.Invalidate();
}
