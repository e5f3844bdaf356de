/*
 * Builds the Track window: a bar that chooses what is listed and how it is grouped, above a hit
 * list that is a CInBox. A change of any setting on the bar runs ApplySettings, which reads the
 * controls into the bar and hands the resulting mask and grouping to the list.
 */
#include "client/view/track_frame.h"

#include "client/base/command_ids.h"
#include "client/base/main_window.h"
#include "client/base/resources.h"
#include "client/view/hit_context.h"
#include "client/view/in_box.h"
#include "client/vosk/model/vosk.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/frames/mdi_frame_wnd.h"
#include "toolkit/misc/window_helpers.h"

using namespace Command;

namespace {

constexpr UINT IDR_TRACK = 8;
constexpr UINT kTrackHelp = 81;

const CStringTable kStrings{
    {IDR_TRACK, "Track"},
    {kTrackHelp, "Help for &Track\tF1"},
};

constexpr UINT IDD_TRACK_BAR = 1008;
constexpr UINT kBarId = 100;
constexpr UINT kShowLabelId = 107;
constexpr UINT kGroupLabelId = 2140;

// clang-format off
const CDialogTemplate kTrackBar{IDD_TRACK_BAR, PageAt{}, {384, 20}, {
    FieldLabel("Show:", 4, 3, 24).Id(kShowLabelId),
    DropList(CTrackBar::kShowId, 30, 3, 96).Items({"Marked items and FYIs", "Marked items", "FYIs"}),
    FieldLabel("Group by:", 134, 3, 36).Id(kGroupLabelId),
    RadioButton(CTrackBar::kBySectionId, "Section", 172, 5, 40),
    RadioButton(CTrackBar::kByDateId, "Date marked", 214, 5, 58),
    PushButton(kGoTo, "&Go to", 276, 3), PushButton(kDrop, "D&rop", 330, 3),
}};
// clang-format on

/// In the order of the "Show" box.
constexpr TrackFilters kShownKinds[] = {kTrackEverything, kTrackMarks, TrackFilter::Fyis};

} // namespace

bool CTrackBar::Create(CFrameWnd& frame)
{
    if (!CDialogBar::Create(frame, IDD_TRACK_BAR, CBRS_TOP, kBarId))
        return false;
    // These controls get the client's own font one by one.
    for (const UINT id : {kDrop, kGoTo, kShowLabelId, kGroupLabelId})
        GetDlgItem(id)->SetFont(CResources::Get().GetFont());
    // Passing false copies the members to the controls. Both start at 0, which selects "Marked
    // items and FYIs" and grouping by section.
    return UpdateData(false);
}

void CTrackBar::DoDataExchange(CDataExchange& exchange)
{
    DDX_CBIndex(exchange, kShowId, m_show);
    DDX_Radio(exchange, kBySectionId, m_grouping);
}

TrackFilters CTrackBar::GetMask() const
{
    // The index of the box picks the filter, so the rows of kShownKinds must keep the order of its
    // items: "Marked items" is index 1 and gives kTrackMarks. A box without a selection has index
    // -1, which falls back to everything.
    return VT_ASSERT(m_show >= 0 && m_show < std::ssize(kShownKinds)) ? kShownKinds[m_show] : kTrackEverything;
}

CTrackFrame* CTrackFrame::Open(CVosk& vosk)
{
    auto* const frame = MakeSelfOwned<CTrackFrame>(vosk);
    return frame->LoadFrame(IDR_TRACK, WS_OVERLAPPEDWINDOW, GetMainFrame()) ? frame : nullptr;
}

CTrackFrame::CTrackFrame(CVosk& vosk) : CHitWindow(vosk, kTrack, kTrackHelp)
{
    AddNotification(CTrackBar::kShowId, CBN_SELCHANGE, &CTrackFrame::ApplySettings);
    AddCommand(CTrackBar::kBySectionId, &CTrackFrame::ApplySettings);
    AddCommand(CTrackBar::kByDateId, &CTrackFrame::ApplySettings);
}

CTrackFrame::~CTrackFrame()
{
    // Clears the Vosk's pointer only if it still points here, so that another Track window stays
    // registered.
    if (GetVosk() && GetVosk()->GetTrackWindow() == this)
        GetVosk()->SetTrackWindow(nullptr);
}

std::unique_ptr<CHits> CTrackFrame::CreateHitList(CHeaderWnd& header)
{
    header.ShowTitleRow(false);
    return std::make_unique<CInBox>(*GetVosk(), GetContextPane());
}

bool CTrackFrame::PreCreateWindow(CREATESTRUCT& create)
{
    create.className = RegisterWndClassOnce("qbtrack", 0, IDC_ARROW, {}, IDR_TRACK);
    return CHitWindow::PreCreateWindow(create);
}

void CTrackFrame::OnSetFocus(HWND)
{
    GetHitList().SetFocus();
}

void CTrackFrame::ApplySettings()
{
    // Must come first, because GetMask and GetGrouping return what the last UpdateData read.
    m_bar.UpdateData();
    // The cast holds because CreateHitList makes a CInBox.
    static_cast<CInBox&>(GetHitList()).ApplySettings(m_bar.GetMask(), m_bar.GetGrouping());
}
