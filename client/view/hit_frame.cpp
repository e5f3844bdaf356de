/*
 * Builds a window of two stacked panes and shares commands and item changes out between them. The
 * context pane is created before the hit list, because a list is constructed with a reference to
 * it. Until the list is made `m_hitList` stays null, and commands go straight to the base frame.
 */
#include "client/view/hit_frame.h"

#include "client/base/command_ids.h"
#include "client/view/hit_context.h"
#include "client/view/hits.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/frames/mdi_frame_wnd.h"
#include "toolkit/misc/window_helpers.h"

namespace {

constexpr int kColumnTitles = 61288;

const CStringTable kStrings{
    {kColumnTitles, "Item|Section|Date|"},
    {kColumnTitles + 1, "Engineering : Hardware : Prototypes|Wednesday, 12/30/99|"},
};

constexpr int kListRow = 0;
constexpr int kContextRow = 1;
constexpr int kRowCount = 2;
constexpr CSize kListSize{200, 180};
constexpr CSize kContextSize{200, 140};
constexpr int kLeastRowHeight = 20;

} // namespace

CHitFrame::CHitFrame(CVosk& vosk, UINT ownCommand, UINT helpContext) : CVoskFrame(vosk, ownCommand, helpContext) {}

CHitFrame::~CHitFrame() = default;

std::unique_ptr<CHitContext> CHitFrame::CreateContextPane(CParticipantWnd& host)
{
    return std::make_unique<CHitContext>(*GetVosk(), host);
}

bool CHitFrame::OnCreateClient(const CREATESTRUCT& create)
{
    if (!CVoskFrame::OnCreateClient(create))
        return false;
    VT_ASSERT(CreateBar());
    if (!m_splitter.CreateStatic(*this, kRowCount) || !m_splitter.CreateView(kListRow, m_header, kListSize) ||
        !m_splitter.CreateView(kContextRow, m_participants, kContextSize))
        return false;

    m_context = CreateContextPane(m_participants);
    m_participants.SetClient(*m_context);
    if (!m_context->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, {}, &m_participants, kClientOutlineId))
        return false;

    std::unique_ptr<CHits> list = CreateHitList(m_header);
    // The header takes ownership of the list in `CreateBody`, so the plain pointer is taken while
    // the list is still held here.
    m_hitList = list.get();
    m_header.LoadColumns(kColumnTitles);
    m_splitter.SetRowInfo(kListRow, kListSize.cy, kLeastRowHeight);
    m_splitter.SetRowInfo(kContextRow, kContextSize.cy, kLeastRowHeight);
    m_header.CreateBody(std::move(list));
    return true;
}

bool CHitFrame::OnCmdMsg(const CommandMessage& command)
{
    if (m_hitList) {
        // "Next new message" goes to the context pane wherever the focus is, and "new only" to the
        // list even while the context pane has the focus. Other commands follow the focus, and
        // what the chosen pane does not handle falls through to the base frame.
        const bool isForContext =
            command.id == Command::kNextNewMessage || (m_context->HasFocus() && command.id != Command::kNewOnly);
        if (isForContext ? m_context->OnCmdMsg(command) : m_hitList->OnCmdMsg(command))
            return true;
    }
    return CVoskFrame::OnCmdMsg(command);
}

void CHitFrame::TellPanes(CItem* item, ItemChanges changes)
{
    const WeakRef<CHitFrame> self = this;
    // The list's reaction may destroy the frame or the item. An item that died leaves `survivor`
    // null and so unequal to `item`, which keeps a dangling pointer from the context pane. A null
    // `item` compares equal, so that change still reaches both panes.
    const WeakRef<CItem> survivor = item;
    if (m_hitList)
        m_hitList->OnItemChanged(item, changes);
    if (self && survivor == item && m_context)
        m_context->OnItemChanged(item, changes);
}

void CHitFrame::ShowAndActivate()
{
    if (const CMDIFrameWnd* const frame = GetMDIFrame())
        ShowMDIChild(*this, *frame);
}

bool CHitFrame::IsContextPane(const CWnd& window) const
{
    return &window == m_context.get();
}
