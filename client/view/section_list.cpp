/*
 * Shows a Vosk's sections as an outline, laying the message list's machinery over a model that
 * passes over post boxes and counts only subsections as children. Counts and indexes come from a
 * fresh walk of the loaded tree at each call, so there is no second list to keep in step with it.
 * When a section is about to go, the outline is cleared at once and bound again by a posted call.
 * Drawing can load further sections, so the scroll range is checked after it.
 */
#include "client/view/section_list.h"

#include "client/base/command_ids.h"
#include "client/view/tile_wnd.h"
#include "client/vosk/model/vosk.h"
#include "toolkit/misc/popup_menu.h"

#include <algorithm>

using namespace Command;

namespace {

/// A Vosk's tree without its post boxes.
class CMapOutline : public CVoskOutline {
public:
    explicit CMapOutline(CVosk& vosk) : CVoskOutline(vosk, false) {}

    CNodeRef GetFirstChild(const CNodeRef& node) override
    {
        const CNodeRef child = CVoskOutline::GetFirstChild(node);
        // One step is enough only because the post box stands first among the children and is
        // alone there; a second one would show up as a row.
        return child && AsItem(child)->IsPostBox() ? GetNextSibling(child) : child;
    }

    CNodeRef GetPrevSibling(const CNodeRef& node) override
    {
        const CNodeRef sibling = CVoskOutline::GetPrevSibling(node);
        // Going backwards, the post box comes after all sections, so reaching it means that the
        // node was the first one on show.
        return sibling && AsItem(sibling)->IsPostBox() ? CNodeRef() : sibling;
    }

    CNodeRef GetParent(const CNodeRef& node) override { return COutlineModel::GetParent(node); }

    bool IsFirstChildReady(const CNodeRef& node) override
    {
        if (!CVoskOutline::IsFirstChildReady(node))
            return false;
        // GetFirstChild may have to step over the post box, so the sibling behind the first child
        // must be ready too. Without a loaded first child there is no sibling to ask about.
        return !node || !node->GetFirstChild().IsLoaded() || IsNextSiblingReady(node->GetFirstChild().GetNode());
    }

    bool HasChildren(const CNodeRef& node) override
    {
        // A section that holds nothing but its post box counts as a leaf, as does a node that is
        // no section.
        const auto* section = node.As<CSection>();
        return section && section->HasSubsections();
    }
};

// Goes depth first, a section ahead of its subsections: A with B and C below it, followed by D,
// gives A, B, C, D. Other items are skipped along with what is below them.
void AppendSections(CItem* first, std::vector<CItem*>& sections)
{
    for (CItem* item = first; item; item = item->GetNextItem()) {
        if (item->GetType() != ItemType::Section)
            continue;
        sections.push_back(item);
        AppendSections(item->GetFirstChildItem(), sections);
    }
}

/// In the order of their rows: those loaded so far. The login brings the root level only; the map's own walk fetches
/// the subsections as it reaches them.
std::vector<CItem*> ListSections(const CVosk* vosk)
{
    std::vector<CItem*> sections;
    AppendSections(vosk ? vosk->GetRootItem() : nullptr, sections);
    return sections;
}

} // namespace

CSectionList::CSectionList(CVosk& vosk)
{
    AttachModel(std::make_unique<CMapOutline>(vosk));
}

int CSectionList::OnCreate(const CREATESTRUCT& create)
{
    if (CMessageList::OnCreate(create) == -1)
        return -1;
    ShowSections();
    return 0;
}

void CSectionList::ShowSections()
{
    // Without a root item there is nothing to bind, but the range and the picture are still
    // brought up to date, for a count of 0.
    if (const CVosk* vosk = GetVosk(); vosk && vosk->GetRootItem())
        BindModel(*vosk->GetRootItem());
    UpdateScrollRange();
    Invalidate();
}

void CSectionList::OnItemChanged(CItem* item, ItemChanges changes)
{
    // Rows stand for sections alone, so changes to other items are dropped here.
    if (!item || item->GetType() != ItemType::Section)
        return;
    if (!changes.HasAny({ItemChange::Removing, ItemChange::LeavingCache}))
        return CMessageList::OnItemChanged(item, changes);

    // The tree is about to change, perhaps at its root, and is shown afresh when that is over.
    ClearOutline();
    PostCall(m_hWnd, [this] { ShowSections(); });
}

void CSectionList::OnDraw()
{
    CMessageList::OnDraw();
    // Drawing may have fetched subsections, which lengthen the list that the scroll bar stands for.
    if (const int count = GetNodeCount(); count != m_countInRange) {
        m_countInRange = count;
        UpdateScrollRange();
        // The range has just changed, so the scroll position is set again from the first row;
        // without rows there is no node to take it from.
        if (!m_rows.IsEmpty())
            UpdateScrollPos(m_rows.GetFirst().GetNode(), false);
    }
}

int CSectionList::GetNodeCount()
{
    return static_cast<int>(ListSections(GetVosk()).size());
}

int CSectionList::GetNodeIndex(const CNodeRef& node)
{
    const std::vector<CItem*> sections = ListSections(GetVosk());
    const auto found = std::ranges::find(sections, AsItem(node));
    // A node that is not among the loaded sections gives -1.
    return found != sections.end() ? static_cast<int>(found - sections.begin()) : -1;
}

CNodeRef CSectionList::GetNodeAtIndex(int index)
{
    const std::vector<CItem*> sections = ListSections(GetVosk());
    // An index out of range gives the nearest end: of five sections, 9 gives the last and -3 the
    // first. The test for an empty list must come first, since clamp needs an upper bound that is
    // not below the lower one.
    return sections.empty() ? nullptr : sections[std::clamp(index, 0, static_cast<int>(sections.size()) - 1)];
}

void CSectionList::DrawConnector(const CNodeRef& node, int depth, int x, int rowTop, int rowBottom)
{
    COutlineView::DrawConnector(node, depth, x, rowTop, rowBottom);
}

void CSectionList::DrawAncestorLines(const CNodeRef& node, int yBottom)
{
    COutlineView::DrawAncestorLines(node, yBottom);
}

void CSectionList::OnRowDblClk(CPoint, COutlineRow&)
{
    // Goes by the current node, not by the row passed in. The copy keeps the argument as it is
    // even if the selection changes m_currentNode.
    if (CTileWnd* tiles = GetVosk() ? CTileWnd::Of(*GetVosk()) : nullptr)
        tiles->SelectSection(CNodeRef(m_currentNode));
}

void CSectionList::ShowContextMenu(CPoint point)
{
    CPopupMenu menu;
    for (const UINT command : {kNewSubsection, kManageSection, kDeleteSection, kMarkInList})
        AppendMenuCommand(command, false, menu);
    TrackPopupMenuAt(menu, point, *this);
}
