/*
 * Gives a Vosk one floating map window around a section list, made at the first request. Closing
 * only hides it and starts a wait that the window's timer drives; showing it again cancels that
 * wait. The Vosk holds the owning pointer, so a window that is destroyed by other means takes
 * itself out of the Vosk.
 */
#include "client/view/section_map.h"

#include "client/base/main_window.h"
#include "client/view/section_list.h"
#include "client/vosk/model/vosk.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/frames/accelerators.h"
#include "platform/frames/mdi_frame_wnd.h"
#include "platform/window/help.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr int kTitle = 11;
// The map has no page of its own: the Explore window's page tells what it shows and how to use it.
constexpr UINT kExploreHelp = 80;

const CStringTable kStrings{{kTitle, "Section Map"}};

constexpr char kPlacementKey[] = "MapPos";
constexpr CRect kFirstPlace({410, 64}, {200, 230});

constexpr Accelerator kCloseKeys[] = {{0, VK_ESCAPE, SC_CLOSE}, {FCONTROL, VK_F4, SC_CLOSE}};

} // namespace

void CSectionMapWnd::Show(CVosk& vosk)
{
    if (!vosk.GetSectionMap()) {
        auto created = std::make_unique<CSectionMapWnd>(vosk);
        // The Vosk gets the map only once its window exists. On failure the local pointer deletes
        // the object, and the Vosk stays without a map.
        if (!VT_ASSERT(created->Create()))
            return;
        vosk.SetSectionMap(std::move(created));
    }

    auto& map = dynamic_cast<CSectionMapWnd&>(*vosk.GetSectionMap());
    // A wait left over from an earlier close must not go on while the map is in view again.
    map.m_closeWait.Cancel(map);
    map.ShowWindow(SW_SHOWNA);
}

CSectionMapWnd::CSectionMapWnd(CVosk& vosk) : m_vosk(vosk), m_list(std::make_unique<CSectionList>(vosk)) {}

CSectionMapWnd::~CSectionMapWnd()
{
    // Done here because the overrides of OnDestroy and PostNcDestroy can no longer be reached from
    // a base class destructor.
    DestroyWindow();
}

CMessageList& CSectionMapWnd::GetList() const
{
    return *m_list;
}

void CSectionMapWnd::Refresh()
{
    m_list->ResetRows();
    m_list->UpdateScrollRange();
}

bool CSectionMapWnd::Create()
{
    if (!CreateEx(0, RegisterWndClassOnce("map", CS_DBLCLKS, IDC_ARROW), LoadString(kTitle),
                  WS_POPUP | WS_CAPTION | WS_THICKFRAME, kFirstPlace, GetMainFrame()))
        return false;
    RestoreWindowPlacement(*this, SW_SHOWNOACTIVATE, kPlacementKey);
    return true;
}

int CSectionMapWnd::OnCreate(const CREATESTRUCT& create)
{
    if (CMiniBorderWnd::OnCreate(create) == -1)
        return -1;
    // A result of -1 makes the system give up the window as well, so Create returns false when the
    // list cannot be made.
    return m_list->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, {}, this, AFX_IDW_PANE_FIRST) ? 0 : -1;
}

void CSectionMapWnd::OnItemChanged(CItem* item, ItemChanges changes)
{
    m_list->OnItemChanged(item, changes);
}

bool CSectionMapWnd::PreTranslateMessage(MSG& message)
{
    // The map floats beside the views, so the keys that close a window close the map, not the view behind it.
    if (FindAcceleratorCommand(kCloseKeys, message) == 0)
        return CMiniBorderWnd::PreTranslateMessage(message);
    // Posted, so that closing starts after this key has been dealt with. Returning true keeps the
    // key from going any further.
    PostMessage(WM_CLOSE);
    return true;
}

void CSectionMapWnd::OnSize(SizeType type, int width, int height)
{
    CMiniBorderWnd::OnSize(type, width, height);
    // The list is one pixel wider than the client area, 201 for a width of 200, so its last column
    // is clipped. A minimized window leaves the list as it was.
    if (type == SIZE_RESTORED)
        m_list->MoveWindow(0, 0, width + 1, height);
}

void CSectionMapWnd::OnSetFocus(HWND)
{
    m_list->SetFocus();
}

bool CSectionMapWnd::OnCommandHelp(UINT)
{
    WinHelp(HELP_CONTEXT, kExploreHelp);
    return true;
}

void CSectionMapWnd::OnClose()
{
    // The default handling of WM_CLOSE would destroy the window, so the base class is not called.
    ShowWindow(SW_HIDE);
    CCloseWait::Start(*this);
}

void CSectionMapWnd::OnTimer(UINT id)
{
    if (id == CCloseWait::kTimerId)
        m_closeWait.OnTick(*this, &m_vosk);
    else
        CMiniBorderWnd::OnTimer(id);
}

void CSectionMapWnd::OnDestroy()
{
    // The placement has to be read while the window still exists.
    SaveWindowPlacement(*this, kPlacementKey);
    CMiniBorderWnd::OnDestroy();
}

// Clearing the Vosk's owning pointer can delete this object, so it comes last and no member may be
// used after it.
void CSectionMapWnd::PostNcDestroy()
{
    // It is not the Vosk's any more when the Vosk is what deletes it.
    if (m_vosk.GetSectionMap() == this)
        m_vosk.SetSectionMap(nullptr);
}
