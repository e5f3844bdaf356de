/*
 * Joins the search bar and the result list in one window. Jobs and replies pass through the frame
 * to CSearchHits, which alone knows whether a search is running. The bar is told of the start by
 * SetSearchJob and of the end by the callback that the list receives when it is made.
 */
#include "client/view/search_frame.h"

#include "client/base/command_ids.h"
#include "client/base/main_window.h"
#include "client/view/hit_context.h"
#include "client/view/search_hits.h"
#include "client/vosk/model/vosk.h"
#include "platform/core/string_table.h"
#include "platform/frames/mdi_frame_wnd.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr UINT IDR_SEARCH = 9;
constexpr UINT kSearchHelp = 82;

const CStringTable kStrings{
    {IDR_SEARCH, "Search"},
    {kSearchHelp, "Help for S&earch\tF1"},
};

} // namespace

CSearchFrame* CSearchFrame::Open(CVosk& vosk)
{
    // The frame owns itself, so the caller gets a plain pointer that it must not delete.
    auto* const frame = MakeSelfOwned<CSearchFrame>(vosk);
    return frame->LoadFrame(IDR_SEARCH, WS_OVERLAPPEDWINDOW, GetMainFrame()) ? frame : nullptr;
}

CSearchFrame::CSearchFrame(CVosk& vosk) : CHitWindow(vosk, Command::kSearch, kSearchHelp), m_bar(*this) {}

CSearchFrame::~CSearchFrame()
{
    // Another search window may be registered by now, and that entry must not be cleared.
    if (GetVosk() && GetVosk()->GetSearchWindow() == this)
        GetVosk()->SetSearchWindow(nullptr);
}

std::unique_ptr<CHitContext> CSearchFrame::CreateContextPane(CParticipantWnd& host)
{
    return std::make_unique<CSearchContext>(*GetVosk(), host);
}

std::unique_ptr<CHits> CSearchFrame::CreateHitList(CHeaderWnd&)
{
    // The cast needs the pane from CreateContextPane, so the pane must be made before the list.
    auto hits = std::make_unique<CSearchHits>(*GetVosk(), static_cast<CSearchContext&>(GetContextPane()),
                                              [this] { m_bar.OnSearchEnded(); });
    // A discussion that the server kept when it was to be deleted may lie where nothing is loaded any more.
    GetContextPane().SetReopenHit([results = WeakRef<CHits>(hits.get())] {
        // The list is held weakly, so a call after it has gone does nothing.
        if (results)
            results->OpenHit();
    });
    return hits;
}

CSearchHits& CSearchFrame::GetResults() const
{
    return static_cast<CSearchHits&>(GetHitList());
}

void CSearchFrame::ClearResults()
{
    // Clearing the list does not end the job. Without this stop, further replies would fill the
    // emptied list again.
    StopSearch();
    GetResults().ClearResults();
    GetContextPane().ShowMessage(0);
}

void CSearchFrame::SetSearchJob(CJob& job)
{
    GetResults().SetSearchJob(job);
    m_bar.OnSearchStarted();
}

bool CSearchFrame::OnSearchReply(CFlat& reply)
{
    return GetResults().OnSearchReply(reply);
}

void CSearchFrame::StopSearch()
{
    GetResults().Stop();
}

bool CSearchFrame::IsSearching() const
{
    return GetResults().IsSearching();
}

bool CSearchFrame::OnCmdMsg(const CommandMessage& command)
{
    return m_bar.OnCmdMsg(command) || CHitWindow::OnCmdMsg(command);
}

bool CSearchFrame::PreCreateWindow(CREATESTRUCT& create)
{
    create.className = RegisterWndClassOnce("qbsearch", 0, IDC_ARROW, {}, IDR_SEARCH);
    return CHitWindow::PreCreateWindow(create);
}

void CSearchFrame::OnSetFocus(HWND)
{
    m_bar.SetFocus();
}

void CSearchFrame::OnDestroy()
{
    // A further reply would open the window again.
    if (GetVosk() && GetVosk()->GetSearchWindow() == this)
        StopSearch();
    CHitWindow::OnDestroy();
}
